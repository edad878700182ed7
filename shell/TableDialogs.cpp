/*
 * Holds the process-wide set of dialog makers, empty until filled.
 */
#include "shell/TableDialogs.h"

namespace lang {

TableDialogMakers& TableDialogMakers::installed() {
  static TableDialogMakers makers;
  return makers;
}

}  // namespace lang

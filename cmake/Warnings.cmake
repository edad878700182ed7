# Warnings for our own code; third-party headers come in as SYSTEM includes.
function(qb_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

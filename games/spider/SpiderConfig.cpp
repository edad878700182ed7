/*
 * Reads the suit count from the user's options at construction and again when
 * SpiderState::dealCards() asks, so a changed option takes effect with the next deal.
 */
#include "games/spider/SpiderConfig.h"

#include "engine/User.h"
#include "shell/StoredOptions.h"

SpiderConfig::SpiderConfig(lang::User* settings) { reloadSuits(settings); }

bool SpiderConfig::instanceOf(const char* name) const {
  return lang::classNameIs(name, className()) || GameConfig::instanceOf(name);
}

void SpiderConfig::reloadSuits(lang::User* settings) {
  suits = options::spiderSuits(settings);
}

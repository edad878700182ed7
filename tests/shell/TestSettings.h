#pragma once
// A settings store in memory, fresh for each test.
#include "base/Ref.h"
#include "engine/User.h"

class TestSettings {
 public:
  TestSettings() : m_user(lang::User::createInMemory()) {}
  lang::User* get() const { return m_user.get(); }
  lang::User* operator->() const { return m_user.get(); }

 private:
  lang::Ref<lang::User> m_user;
};

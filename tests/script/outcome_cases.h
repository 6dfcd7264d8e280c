// A table of whole scripts with the exit code and message each must end with.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/script/runner.h"

namespace scripttest {

struct OutcomeCase {
  const char* id;
  std::string text;
  int code;
  std::string message;
};

inline void expectOutcomes(const std::vector<OutcomeCase>& cases,
                           const std::function<script::Outcome(const std::string&)>& run) {
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.id);
    script::Outcome o = run(c.text);
    EXPECT_EQ(o.code, c.code) << o.message;
    EXPECT_EQ(o.message, c.message);
  }
}

}  // namespace scripttest

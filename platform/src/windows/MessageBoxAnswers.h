#pragma once
// A scripted answer to the next message box that waits, at most
// kAnswerWaitMilliseconds, for a file (Windows form) to exist before the box
// answers: a child's user who answers later (UserScript.cpp).
#include <string>

namespace kqplatform {

constexpr int kAnswerWaitMilliseconds = 10000;
void QueueMessageBoxAnswerAfter(int answer, const std::u16string& file);

}  // namespace kqplatform

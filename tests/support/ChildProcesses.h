#pragma once
// Forked children that start together, for tests of writers in several processes.
#include <functional>
#include <vector>

namespace kqtest {

// Forks `count` children held at one start gate (a pipe) and released
// together; child `index` runs body(index) and exits with its answer (100
// when the gate broke, 101 when the test had already ended, 102 when body
// threw); a child is killed when the test ends first. Waits for all of them and
// answers their exit codes in order: -1 when a child could not be forked or
// waited for, -2 when it did not exit normally. A failed pipe, fork or
// release fails the test.
std::vector<int> RunInChildren(int count, const std::function<int(int index)>& body);

}  // namespace kqtest

/*
 * Passes a debug fetch request to the current ABTest instance.
 */
#include "services/test_script.hpp"

#include "services/ab_test.hpp"

namespace nv {

void testScript::debugFetch() {
    if (ABTest::instance) ABTest::instance->fetch();
}

}  // namespace nv

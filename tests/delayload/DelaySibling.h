#pragma once
// The copies of the test sibling tell themselves apart by this number.
#ifndef KQ_SIBLING_IDENTITY
#define KQ_SIBLING_IDENTITY 1
#endif

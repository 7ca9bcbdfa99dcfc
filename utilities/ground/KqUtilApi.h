#pragma once
// Export marker of kqutil. Exported polymorphic classes carry default
// visibility, so their type information is shared across libraries and
// exceptions and dynamic_cast work between them.
#define KQUTIL_API __attribute__((visibility("default")))

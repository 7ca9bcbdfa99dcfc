#pragma once
// Export marker of the platform layer: every call other deliverables make is
// marked; the rest of the layer stays hidden.
#define KQPLATFORM_API __attribute__((visibility("default")))

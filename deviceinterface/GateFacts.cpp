#include "deviceinterface/GateFacts.h"

GateFacts::~GateFacts() = default;

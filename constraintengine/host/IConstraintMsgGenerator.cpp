#include "constraintengine/host/IConstraintMsgGenerator.h"

IConstraintMsgGenerator::IConstraintMsgGenerator() : m_type(CMT_CBR_MESSAGE) {}
IConstraintMsgGenerator::IConstraintMsgGenerator(ConstraintMsgTypeEnum type) : m_type(type) {}
IConstraintMsgGenerator::IConstraintMsgGenerator(const IConstraintMsgGenerator& other) : m_type(other.m_type) {}
IConstraintMsgGenerator::~IConstraintMsgGenerator() = default;

#include "constraintengine/host/IConstraintMsgRequest.h"

IConstraintMsgRequest::IConstraintMsgRequest() : m_type(IConstraintMsgGenerator::CMT_CBR_MESSAGE) {}
IConstraintMsgRequest::IConstraintMsgRequest(IConstraintMsgGenerator::ConstraintMsgTypeEnum type) : m_type(type) {}
IConstraintMsgRequest::IConstraintMsgRequest(const IConstraintMsgRequest& other) : m_type(other.m_type) {}

IConstraintMsgRequest& IConstraintMsgRequest::operator=(const IConstraintMsgRequest& other) {
    if (this != &other) m_type = other.m_type;
    return *this;
}

IConstraintMsgRequest::~IConstraintMsgRequest() = default;

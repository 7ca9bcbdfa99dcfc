#pragma once
// IConstraintMsgRequest: the reason for one constraint row, rendered by the
// generator registered for its message type. Shared (SharedPtr) by the row's
// options, their copies and every live constraint built from the row.
#include "constraintengine/host/IConstraintMsgGenerator.h"
#include "datamodel/ground/KqCoreApi.h"

class IConstraintMsgRequest {
public:
    virtual ~IConstraintMsgRequest();
    virtual bool IsEqual(const IConstraintMsgRequest& other) const = 0;
    // A strict weak order that agrees with IsEqual.
    virtual bool LessThan(const IConstraintMsgRequest& other) const = 0;
    virtual void Dump(bool verbose) const {}

    IConstraintMsgGenerator::ConstraintMsgTypeEnum GetConstraintMsgTypeEnum() const { return m_type; }
    bool operator==(const IConstraintMsgRequest& other) const { return IsEqual(other); }
    bool operator<(const IConstraintMsgRequest& other) const { return LessThan(other); }

protected:
    explicit IConstraintMsgRequest(IConstraintMsgGenerator::ConstraintMsgTypeEnum type);

private:
    IConstraintMsgRequest();
    IConstraintMsgRequest(const IConstraintMsgRequest& other);
    IConstraintMsgRequest& operator=(const IConstraintMsgRequest& other);

    IConstraintMsgGenerator::ConstraintMsgTypeEnum m_type;
};

typedef SharedPtr<IConstraintMsgRequest> IConstraintMsgRequestSharedPtr;

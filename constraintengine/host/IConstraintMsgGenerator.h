#pragma once
// IConstraintMsgGenerator: turns the message requests of the constraints that
// disable a feature into one text. Generators of type 0 explain device-sent
// (context-based) restrictions; their text goes behind the restriction
// button, every other type's behind the info button. Held through SharedPtr.
#include <vector>
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/SharedPtr.h"

class IConstraintMsgRequest;

class IConstraintMsgGenerator {
public:
    enum ConstraintMsgTypeEnum : int { CMT_CBR_MESSAGE = 0 };

    virtual ~IConstraintMsgGenerator();
    // One text for all the requests, which are all of this generator's type.
    virtual CZString GenerateMessage(const std::vector<SharedPtr<IConstraintMsgRequest>>& requests) const = 0;
    virtual bool IsEqual(const IConstraintMsgGenerator& other) const = 0;
    // A strict weak order that agrees with IsEqual.
    virtual bool LessThan(const IConstraintMsgGenerator& other) const = 0;
    virtual void Dump(bool verbose) const {}

    ConstraintMsgTypeEnum GetConstraintMsgTypeEnum() const { return m_type; }
    bool operator==(const IConstraintMsgGenerator& other) const { return IsEqual(other); }
    bool operator<(const IConstraintMsgGenerator& other) const { return LessThan(other); }

protected:
    explicit IConstraintMsgGenerator(ConstraintMsgTypeEnum type);

private:
    IConstraintMsgGenerator();
    IConstraintMsgGenerator(const IConstraintMsgGenerator& other);

    ConstraintMsgTypeEnum m_type;
};

typedef SharedPtr<IConstraintMsgGenerator> IConstraintMsgGeneratorSharedPtr;

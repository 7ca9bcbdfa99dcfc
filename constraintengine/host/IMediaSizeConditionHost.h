#pragma once
// IMediaSizeConditionHost: what the media size conditions ask of the data
// model. The media handler implements it: it computes a registered
// condition's value set and keeps it current.
class MediaSizeRangeCondition;
class MediaSizeTypeCondition;

class IMediaSizeConditionHost {
public:
    virtual ~IMediaSizeConditionHost() = default;

    // Keeps a copy of the condition with a value set of its own, fills the
    // set and gives it to the condition.
    virtual void RegisterMediaSizeRangeCondition(MediaSizeRangeCondition& condition) = 0;
    virtual void RegisterMediaSizeTypeCondition(MediaSizeTypeCondition& condition) = 0;
};

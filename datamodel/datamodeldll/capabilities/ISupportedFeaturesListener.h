#pragma once
// ISupportedFeaturesListener: told by the capabilities which members a
// list of supported features gained and lost; the supported-feature
// notifications implement it and install themselves on the capabilities.
class FeatureIdWithContext;
class SetOfSettingIds;

class ISupportedFeaturesListener {
public:
    virtual ~ISupportedFeaturesListener();
    // list: the feature whose list changed; the sets hold member paths.
    virtual void SupportedFeaturesHaveChanged(const FeatureIdWithContext& list, const SetOfSettingIds& added,
                                              const SetOfSettingIds& removed) = 0;
};

#pragma once
// Traced call sites. A Tracer records where a traced stretch of code runs
// (file, method, categories and text; the line and flag are not kept); it
// writes no line. TraceScope owns the current Tracer of a block.
#include <memory>
#include "utilities/ground/CZString.h"
#include "utilities/ground/DebugMessageCategories.h"
#include "utilities/ground/KqUtilApi.h"

class Tracer {
public:
    Tracer(const CZString& pathAndFileName, unsigned lineNumber, const CZString& methodName,
           const DebugMessageCategories& categories, const DebugMessageCategories& secondCategories,
           const CZString& text, bool flag);
    ~Tracer();
    Tracer(const Tracer&) = delete;
    Tracer& operator=(const Tracer&) = delete;

    // Records "(n)" as the identifier of the way the traced code was left.
    void SetExitIdentifier(unsigned exitIdentifier);

    bool IsExitIdentifierSet() const { return m_exitIdentifierSet; }
    const CZString& GetExitIdentifier() const { return m_exitIdentifier; }

private:
    CZString m_pathAndFileName;
    CZString m_methodName;
    DebugMessageCategories m_categories;
    DebugMessageCategories m_secondCategories;
    CZString m_text;
    bool m_exitIdentifierSet;
    CZString m_exitIdentifier;
};

class TraceScope {
public:
    TraceScope();
    ~TraceScope();
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

    // Makes a new Tracer, then destroys the previous one; the scope owns the
    // new one.
    Tracer* InitiateTracing(const CZString& pathAndFileName, unsigned lineNumber, const CZString& methodName,
                            const DebugMessageCategories& categories,
                            const DebugMessageCategories& secondCategories, const CZString& text, bool flag);
    // Ignored while no tracing was initiated.
    void SetExitIdentifier(unsigned exitIdentifier);

private:
    std::unique_ptr<Tracer> m_tracer;
};

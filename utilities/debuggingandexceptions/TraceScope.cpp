#include "utilities/debuggingandexceptions/TraceScope.h"

Tracer::Tracer(const CZString& pathAndFileName, unsigned, const CZString& methodName,
               const DebugMessageCategories& categories, const DebugMessageCategories& secondCategories,
               const CZString& text, bool)
    : m_pathAndFileName(pathAndFileName),
      m_methodName(methodName),
      m_categories(categories),
      m_secondCategories(secondCategories),
      m_text(text),
      m_exitIdentifierSet(false) {}

Tracer::~Tracer() {}

void Tracer::SetExitIdentifier(unsigned exitIdentifier) {
    m_exitIdentifierSet = true;
    m_exitIdentifier.Format(u"(%lu)", static_cast<DWORD>(exitIdentifier));
}

TraceScope::TraceScope() {}

TraceScope::~TraceScope() {}

Tracer* TraceScope::InitiateTracing(const CZString& pathAndFileName, unsigned lineNumber,
                                    const CZString& methodName, const DebugMessageCategories& categories,
                                    const DebugMessageCategories& secondCategories, const CZString& text,
                                    bool flag) {
    std::unique_ptr<Tracer> tracer(
        new Tracer(pathAndFileName, lineNumber, methodName, categories, secondCategories, text, flag));
    m_tracer = std::move(tracer);
    return m_tracer.get();
}

void TraceScope::SetExitIdentifier(unsigned exitIdentifier) {
    if (m_tracer) m_tracer->SetExitIdentifier(exitIdentifier);
}

#include "utilities/ground/ExecutionContext.h"

#include <map>
#include "utilities/ground/GroundOutputs.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/ground/UtilitiesDllPerThreadStorage.h"
#include "platform/process/WinThread.h"

namespace {
const int kFirstContextId = ECIE_NOT_SPECIFIED;
const int kLastValidContextId = ECIE_NO_MORE_ENUMS - 1;
const int kPrefixLength = 5;  // "ECIE_"

// Id -> name, filled from the table on first look-up.
std::map<int, CZString>& IdNameMap() {
    static std::map<int, CZString>* map = new std::map<int, CZString>;
    return *map;
}
}  // namespace

ExecutionContextBase::ExecutionContextBase(int contextId, const CZString& file, const CZString& function, int line,
                                           bool locationEmbeddedInMessage, const CZString& message)
    : m_contextId(contextId),
      m_file(file),
      m_function(function),
      m_line(line),
      m_locationEmbeddedInMessage(locationEmbeddedInMessage),
      m_message(message) {}

ExecutionContextBase::~ExecutionContextBase() = default;

ExecutionContextBase::ExecutionContextBase(const ExecutionContextBase& other)
    : m_contextId(other.m_contextId),
      m_file(other.m_file),
      m_function(other.m_function),
      m_line(other.m_line),
      m_locationEmbeddedInMessage(other.m_locationEmbeddedInMessage),
      m_message(other.GetMessage()) {}

ExecutionContextBase& ExecutionContextBase::operator=(const ExecutionContextBase& other) {
    if (this == &other) return *this;
    m_contextId = other.m_contextId;
    m_file = other.m_file;
    m_function = other.m_function;
    m_line = other.m_line;
    m_locationEmbeddedInMessage = other.m_locationEmbeddedInMessage;
    m_message = other.GetMessage();
    m_makeMessage = nullptr;
    return *this;
}

void ExecutionContextBase::MakeMessage() const {
    if (!m_makeMessage) return;
    MessageMaker make = std::move(m_makeMessage);
    m_makeMessage = nullptr;
    m_message = make();
}

CriticalResource& ExecutionContextBase::StringMapResource() {
    static CriticalResource* resource = new CriticalResource(u"ExecutionContextIdStringMapResource");
    return *resource;
}

bool ExecutionContextBase::operator==(const ExecutionContextBase& other) const {
    return m_contextId == other.m_contextId && m_file == other.m_file && m_function == other.m_function &&
           m_line == other.m_line && m_locationEmbeddedInMessage == other.m_locationEmbeddedInMessage &&
           GetMessage() == other.GetMessage();
}

bool ExecutionContextBase::operator<(const ExecutionContextBase& other) const {
    if (m_contextId != other.m_contextId) return m_contextId < other.m_contextId;
    int byFile = m_file.Compare(other.m_file);
    if (byFile != 0) return byFile < 0;
    return m_line < other.m_line;
}

bool ExecutionContextBase::AssertValidContextIdType(int contextId) {
    return contextId >= kFirstContextId && contextId <= kLastValidContextId;
}

CZString ExecutionContextBase::GetSingleLineLocationString() const {
    CZString location;
    if (m_function.Find(u"::") >= 0) {
        location.Format(u"%s line %ld", m_function.c_str(), static_cast<LONG>(m_line));
    } else {
        location.Format(u"%s, %s line %ld", m_file.c_str(), m_function.c_str(), static_cast<LONG>(m_line));
    }
    return location;
}

CZString ExecutionContextBase::GetDebugDisplayString(int contextId, bool fullName, bool) {
    CZString name;
    {
        OwnedCriticalResource owned(StringMapResource(), __FILE__, __LINE__);
        std::map<int, CZString>& map = IdNameMap();
        if (map.empty()) {
            for (int i = 0; i < kExecutionContextIdCount; ++i) map.emplace(kFirstContextId + i, kExecutionContextIdNames[i]);
        }
        auto it = map.find(contextId);
        if (it == map.end()) return CZString();
        name = it->second;
    }
    return fullName ? name : name.Mid(kPrefixLength);
}

CZString ExecutionContextBase::GetContextDebugDisplayString(bool fullName) const {
    return GetDebugDisplayString(m_contextId, fullName);
}

BasicExecutionContext::BasicExecutionContext(int contextId, const CZString& file, const CZString& function, int line,
                                             bool locationEmbeddedInMessage, const CZString& message)
    : ExecutionContextBase(contextId, file, function, line, locationEmbeddedInMessage, message) {}

BasicExecutionContext::BasicExecutionContext(const BasicExecutionContext& other) = default;

BasicExecutionContext& BasicExecutionContext::operator=(const BasicExecutionContext& other) {
    if (this != &other) ExecutionContextBase::operator=(other);
    return *this;
}

std::unique_ptr<ExecutionContextBase> BasicExecutionContext::Clone() const {
    return std::unique_ptr<ExecutionContextBase>(new BasicExecutionContext(*this));
}

bool BasicExecutionContext::IsEqual(const ExecutionContextBase& other) const {
    const BasicExecutionContext* basic = dynamic_cast<const BasicExecutionContext*>(&other);
    return basic != nullptr && ExecutionContextBase::operator==(*basic);
}

bool BasicExecutionContext::LessThan(const ExecutionContextBase& other) const {
    return ExecutionContextBase::operator<(other);
}

CZString BasicExecutionContext::GetDumpDisplayString(bool includeMessage) const {
    CZString name = GetContextDebugDisplayString(false);
    bool withMessage = includeMessage && !GetMessage().IsEmpty();
    CZString result;
    if (IsLocationEmbeddedInMsg()) {
        if (withMessage) {
            result.Format(u"%s: %s", name.c_str(), GetMessage().c_str());
        } else {
            result = name;
        }
    } else {
        CZString location = GetSingleLineLocationString();
        if (withMessage) {
            result.Format(u"%s: %s (%s)", name.c_str(), GetMessage().c_str(), location.c_str());
        } else {
            result.Format(u"%s (%s)", name.c_str(), location.c_str());
        }
    }
    return result;
}

void ExecutionContextStack::PushContext(const ExecutionContextPtr& context) { push_back(context); }

void ExecutionContextStack::PopContext(const ExecutionContextPtr&) {
    if (!empty()) pop_back();
}

CZString ExecutionContextStack::GetMostRecentContextDisplayString(bool includeMessage) const {
    if (empty()) return CZString(u"<No Context>");
    return back()->GetDumpDisplayString(includeMessage);
}

CZString ExecutionContextStack::GetMultiLineDisplayString(bool includeMessage) const {
    CZString result;
    result.Format(u"Execution context (Thread=0x%04lx) (%ld levels deep):\r\n", GetCurrentThreadId(),
                  static_cast<LONG>(size()));
    CZString indent(u"  ");
    for (const ExecutionContextPtr& context : *this) {
        CZString line;
        line.Format(u"%s%s\r\n", indent.c_str(), context->GetDumpDisplayString(includeMessage).c_str());
        result += line;
        indent += u"  ";
    }
    return result;
}

void ExecutionContextStack::Dump(const CZString& message, const CZString& prefix, bool includeMessages,
                                 UINT64 categories) const {
    GroundOutputs::ContextStackDump dump = GroundOutputs::GetContextStackDump();
    if (dump != nullptr) dump(*this, message, prefix, includeMessages, categories);
}

ExecutionContextSite::ExecutionContextSite(const char* file, const char* prettyFunction)
    : file(ZelorExceptionSupport::SourceFileName(file)),
      function(ZelorExceptionSupport::QualifiedFunctionName(prettyFunction)) {}

ExecutionContextLifetime::ExecutionContextLifetime(std::unique_ptr<ExecutionContextBase> context)
    : ExecutionContextLifetime(UtilitiesDllPerThreadStorage::GetExecutionContextStack(), std::move(context)) {}

ExecutionContextLifetime::ExecutionContextLifetime(ExecutionContextStack& stack,
                                                   std::unique_ptr<ExecutionContextBase> context)
    : m_stack(stack), m_context(context.release()) {
    m_stack.PushContext(m_context);
}

ExecutionContextLifetime::~ExecutionContextLifetime() {
    m_stack.PopContext(m_context);
    if (m_context.GetReferenceCount() < 2) return;
    try {
        m_context->MakeMessage();
    } catch (...) {
        // The context keeps an empty message.
    }
}

std::unique_ptr<ExecutionContextBase> ExecutionContextLifetime::WithMessageMaker(
    std::unique_ptr<ExecutionContextBase> context, ExecutionContextBase::MessageMaker make) {
    context->SetMessageMaker(std::move(make));
    return context;
}

#pragma once
// Execution contexts: scoped markers of the significant operations a thread
// is inside. Every exception copies its thread's stack of them.
#include <functional>
#include <memory>
#include <vector>
#include "utilities/ground/CZString.h"
#include "utilities/ground/CriticalResource.h"
#include "utilities/ground/ExecutionContextIds.h"
#include "utilities/ground/KqUtilApi.h"
#include "utilities/ground/SharedPtr.h"
#include "utilities/ground/SmallBlockCache.h"

class KQUTIL_API ExecutionContextBase {
public:
    ExecutionContextBase(int contextId, const CZString& file, const CZString& function, int line,
                         bool locationEmbeddedInMessage, const CZString& message);
    virtual ~ExecutionContextBase();
    KQ_SMALL_BLOCKS

    // A message made by make when first read (or when the context outlives
    // its scope); make may refer to what lives through the scope.
    using MessageMaker = std::function<CZString()>;

    virtual std::unique_ptr<ExecutionContextBase> Clone() const = 0;
    virtual bool IsEqual(const ExecutionContextBase& other) const = 0;
    virtual bool LessThan(const ExecutionContextBase& other) const = 0;
    virtual CZString GetDumpDisplayString(bool includeMessage) const = 0;
    virtual void Dump(bool includeMessage) const = 0;

    int GetExecutionContextIdType() const { return m_contextId; }
    const CZString& GetFileWhereConstructed() const { return m_file; }
    const CZString& GetFunctionWhereConstructed() const { return m_function; }
    unsigned GetLineNumWhereConstructed() const { return static_cast<unsigned>(m_line); }
    bool IsLocationEmbeddedInMsg() const { return m_locationEmbeddedInMessage; }
    const CZString& GetMessage() const {
        if (m_makeMessage) MakeMessage();
        return m_message;
    }
    void SetMessageMaker(MessageMaker make) { m_makeMessage = std::move(make); }
    // Makes a deferred message now.
    void MakeMessage() const;

    // True for 31500 to 31643.
    static bool AssertValidContextIdType(int contextId);
    // "Function line N" for qualified functions, else "file, function line N".
    CZString GetSingleLineLocationString() const;
    // The table name of id ("ECIE_..."; without the prefix unless fullName);
    // empty for an id outside the table.
    static CZString GetDebugDisplayString(int contextId, bool fullName, bool unused = false);
    CZString GetContextDebugDisplayString(bool fullName) const;

protected:
    // Copies take the message made.
    ExecutionContextBase(const ExecutionContextBase& other);
    ExecutionContextBase& operator=(const ExecutionContextBase& other);
    bool operator==(const ExecutionContextBase& other) const;
    // By id, then file, then line.
    bool operator<(const ExecutionContextBase& other) const;

private:
    static CriticalResource& StringMapResource();

    int m_contextId;
    CZString m_file;
    CZString m_function;
    int m_line;
    bool m_locationEmbeddedInMessage;
    mutable CZString m_message;
    mutable MessageMaker m_makeMessage;
};

class KQUTIL_API BasicExecutionContext : public ExecutionContextBase {
public:
    BasicExecutionContext(int contextId, const CZString& file, const CZString& function, int line,
                          bool locationEmbeddedInMessage, const CZString& message);
    BasicExecutionContext(const BasicExecutionContext& other);
    BasicExecutionContext& operator=(const BasicExecutionContext& other);
    bool operator==(const BasicExecutionContext& other) const { return ExecutionContextBase::operator==(other); }
    bool operator<(const BasicExecutionContext& other) const { return ExecutionContextBase::operator<(other); }

    std::unique_ptr<ExecutionContextBase> Clone() const override;
    bool IsEqual(const ExecutionContextBase& other) const override;
    bool LessThan(const ExecutionContextBase& other) const override;
    CZString GetDumpDisplayString(bool includeMessage) const override;
    void Dump(bool) const override {}

};

// Shared pointers to contexts compare through the contexts' virtual tests.
struct ExecutionContextBaseCompare {
    static bool Equal(const ExecutionContextBase& a, const ExecutionContextBase& b) { return a.IsEqual(b); }
    static bool Less(const ExecutionContextBase& a, const ExecutionContextBase& b) { return a.LessThan(b); }
};

typedef SharedPtr<ExecutionContextBase, ExecutionContextBaseCompare> ExecutionContextPtr;

// Element 0 is the oldest context. Copies share the contexts.
class KQUTIL_API ExecutionContextStack : public std::vector<ExecutionContextPtr> {
public:
    ExecutionContextStack() = default;
    ExecutionContextStack(const ExecutionContextStack&) = default;
    ExecutionContextStack& operator=(const ExecutionContextStack&) = default;
    ~ExecutionContextStack() = default;

    void PushContext(const ExecutionContextPtr& context);
    // Removes the most recent context; the argument is not compared with it.
    void PopContext(const ExecutionContextPtr& context);
    CZString GetMostRecentContextDisplayString(bool includeMessage) const;
    CZString GetMultiLineDisplayString(bool includeMessage) const;
    void Dump() const {}
    void Dump(bool) const {}
    // One debug line of prefix and message, followed by the contexts (with
    // their messages when includeMessages), written through the process's
    // debug-message manager when its configuration allows the categories.
    void Dump(const CZString& message, const CZString& prefix, bool includeMessages, UINT64 categories) const;
};

// Pushes a context for the scope and pops it when the scope is left, also
// by an exception. Not copyable.
class KQUTIL_API ExecutionContextLifetime {
public:
    // Onto the calling thread's stack.
    explicit ExecutionContextLifetime(std::unique_ptr<ExecutionContextBase> context);
    ExecutionContextLifetime(ExecutionContextStack& stack, std::unique_ptr<ExecutionContextBase> context);
    // A context still held elsewhere when the scope ends makes its
    // deferred message first.
    ~ExecutionContextLifetime();
    static std::unique_ptr<ExecutionContextBase> WithMessageMaker(std::unique_ptr<ExecutionContextBase> context,
                                                                  ExecutionContextBase::MessageMaker make);
    ExecutionContextLifetime(const ExecutionContextLifetime&) = delete;
    ExecutionContextLifetime& operator=(const ExecutionContextLifetime&) = delete;
    void Dump() const {}

private:
    ExecutionContextStack& m_stack;
    ExecutionContextPtr m_context;
};

// The source file and qualified function names of one ZLR_EXECUTION_CONTEXT,
// worked out once. Sites are made on first use and never destroyed, so a
// context entered while the process ends still finds its names.
struct KQUTIL_API ExecutionContextSite {
    ExecutionContextSite(const char* file, const char* prettyFunction);
    const CZString file;
    const CZString function;
};

// Marks the rest of the scope as the operation id (an ExecutionContextIdEnum).
#define ZLR_EXECUTION_CONTEXT(id, message)                                                              \
    static const ExecutionContextSite& ZLR_CONCAT(executionSite_, __LINE__) =                           \
        *new ExecutionContextSite(__FILE__, __PRETTY_FUNCTION__);                                       \
    ExecutionContextLifetime ZLR_CONCAT(executionContext_, __LINE__)(                                  \
        std::unique_ptr<ExecutionContextBase>(new BasicExecutionContext(                                \
            (id), ZLR_CONCAT(executionSite_, __LINE__).file, ZLR_CONCAT(executionSite_, __LINE__).function, \
            __LINE__, false, (message))))

// As ZLR_EXECUTION_CONTEXT, the message made by maker (a callable returning a
// CZString) only when it is read or the context is kept beyond the scope.
#define ZLR_EXECUTION_CONTEXT_DEFERRED(id, maker)                                                        \
    static const ExecutionContextSite& ZLR_CONCAT(executionSite_, __LINE__) =                           \
        *new ExecutionContextSite(__FILE__, __PRETTY_FUNCTION__);                                       \
    ExecutionContextLifetime ZLR_CONCAT(executionContext_, __LINE__)(                                  \
        ExecutionContextLifetime::WithMessageMaker(                                                     \
            std::unique_ptr<ExecutionContextBase>(new BasicExecutionContext(                            \
                (id), ZLR_CONCAT(executionSite_, __LINE__).file, ZLR_CONCAT(executionSite_, __LINE__).function, \
                __LINE__, false, CZString())),                                                          \
            (maker)))

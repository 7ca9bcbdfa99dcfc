/*
 * Turns Windows Sockets error codes into fixed English message texts. The table is built at the
 * first call and not changed afterwards; each call looks its code up there and hands back the text
 * itself, not a copy. The codes run from 10004 to 11004 with gaps, and a code in a gap has no
 * text.
 */
#include "platform/src/system/SocketMessages.h"

#include <map>

// The code must match exactly; there is no nearest or general message. 10060 gives the timeout
// text, while 10059, which lies in a gap, gives null, so callers have to check before using the
// result. The pointer refers to a string literal: it stays valid for the whole run and must not be
// freed. Each text ends in a carriage return and line feed, which a caller that wants the bare
// sentence has to cut off.
const char16_t* PlatformSocketMessage(DWORD code) {
    // A local static is initialized once, even when several threads make the first call together.
    // The map is allocated and never deleted, so a message can still be looked up while static
    // objects are being destroyed at exit. After that there are just lookups in a const map, which
    // need no lock. New rows may go anywhere, since the map sorts by code, but each code may
    // appear once: of two rows with the same code, one would be dropped without a warning.
    static const std::map<DWORD, const char16_t*>* messages = new std::map<DWORD, const char16_t*>{
        {10004, u"A blocking operation was interrupted by a call to WSACancelBlockingCall.\r\n"},
        {10009, u"The file handle supplied is not valid.\r\n"},
        {10013, u"An attempt was made to access a socket in a way forbidden by its access permissions.\r\n"},
        {10014, u"The system detected an invalid pointer address in attempting to use a pointer argument in a call.\r\n"},
        {10022, u"An invalid argument was supplied.\r\n"},
        {10024, u"Too many open sockets.\r\n"},
        {10035, u"A non-blocking socket operation could not be completed immediately.\r\n"},
        {10036, u"A blocking operation is currently executing.\r\n"},
        {10037, u"An operation was attempted on a non-blocking socket that already had an operation in progress.\r\n"},
        {10038, u"An operation was attempted on something that is not a socket.\r\n"},
        {10039, u"A required address was omitted from an operation on a socket.\r\n"},
        {10040, u"A message sent on a datagram socket was larger than the internal message buffer or some other network limit, or the buffer used to receive a datagram into was smaller than the datagram itself.\r\n"},
        {10041, u"A protocol was specified in the socket function call that does not support the semantics of the socket type requested.\r\n"},
        {10042, u"An unknown, invalid, or unsupported option or level was specified in a getsockopt or setsockopt call.\r\n"},
        {10043, u"The requested protocol has not been configured into the system, or no implementation for it exists.\r\n"},
        {10044, u"The support for the specified socket type does not exist in this address family.\r\n"},
        {10045, u"The attempted operation is not supported for the type of object referenced.\r\n"},
        {10046, u"The protocol family has not been configured into the system or no implementation for it exists.\r\n"},
        {10047, u"An address incompatible with the requested protocol was used.\r\n"},
        {10048, u"Only one usage of each socket address (protocol/network address/port) is normally permitted.\r\n"},
        {10049, u"The requested address is not valid in its context.\r\n"},
        {10050, u"A socket operation encountered a dead network.\r\n"},
        {10051, u"A socket operation was attempted to an unreachable network.\r\n"},
        {10052, u"The connection has been broken due to keep-alive activity detecting a failure while the operation was in progress.\r\n"},
        {10053, u"An established connection was aborted by the software in your host machine.\r\n"},
        {10054, u"An existing connection was forcibly closed by the remote host.\r\n"},
        {10055, u"An operation on a socket could not be performed because the system lacked sufficient buffer space or because a queue was full.\r\n"},
        {10056, u"A connect request was made on an already connected socket.\r\n"},
        {10057, u"A request to send or receive data was disallowed because the socket is not connected and (when sending on a datagram socket using a sendto call) no address was supplied.\r\n"},
        {10058, u"A request to send or receive data was disallowed because the socket had already been shut down in that direction with a previous shutdown call.\r\n"},
        {10060, u"A connection attempt failed because the connected party did not properly respond after a period of time, or established connection failed because connected host has failed to respond.\r\n"},
        {10061, u"No connection could be made because the target machine actively refused it.\r\n"},
        {10064, u"A socket operation failed because the destination host was down.\r\n"},
        {10065, u"A socket operation was attempted to an unreachable host.\r\n"},
        {10091, u"WSAStartup cannot function at this time because the underlying system it uses to provide network services is currently unavailable.\r\n"},
        {10092, u"The Windows Sockets version requested is not supported.\r\n"},
        {10093, u"Either the application has not called WSAStartup, or WSAStartup failed.\r\n"},
        {10109, u"The specified class was not found.\r\n"},
        {11001, u"No such host is known.\r\n"},
        {11002, u"This is usually a temporary error during hostname resolution and means that the local server did not receive a response from an authoritative server.\r\n"},
        {11003, u"A non-recoverable error occurred during a database lookup.\r\n"},
        {11004, u"The requested name is valid, but no data of the requested type was found.\r\n"},
    };
    // The map is const, so a lookup can't add an entry for an unknown code, as operator[] on a
    // changeable map would.
    auto found = messages->find(code);
    return found == messages->end() ? nullptr : found->second;
}

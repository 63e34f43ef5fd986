/*
 * Translates errno values into Winsock error numbers by a front-to-back search of a fixed table.
 * Each entry also carries the errno macro's name as text. Several errno values share one Winsock
 * number, and a value missing from the table passes through unchanged.
 */
#include "winsock_errors.h"

#include <cerrno>

namespace {

// Builds one ErrnoMapping from an errno macro and its Winsock number. The #e stringizes the macro
// name, so the entry's name reads "ECONNRESET" rather than its number.
#define ZEL_MAP(e, w)                                                                              \
    {                                                                                              \
        e, w, #e                                                                                   \
    }

// Where a platform gives two macros the same value, as EAGAIN and EWOULDBLOCK often are, the first
// matching entry wins. The pairs here map to the same Winsock number, so the result does not
// depend on their order. EPERM, ENFILE and ENOMEM go to the nearest Winsock code (EACCES, EMFILE,
// ENOBUFS).
constexpr ErrnoMapping kTable[] = {
    ZEL_MAP(EINTR, kWsaEintr),
    // An invalid descriptor is what Winsock calls "not a socket".
    ZEL_MAP(EBADF, kWsaEnotsock),
    ZEL_MAP(ENOTSOCK, kWsaEnotsock),
    ZEL_MAP(EACCES, kWsaEacces),
    ZEL_MAP(EPERM, kWsaEacces),
    ZEL_MAP(EFAULT, kWsaEfault),
    ZEL_MAP(EINVAL, kWsaEinval),
    ZEL_MAP(EMFILE, kWsaEmfile),
    ZEL_MAP(ENFILE, kWsaEmfile),
    ZEL_MAP(EAGAIN, kWsaEwouldblock),
    ZEL_MAP(EWOULDBLOCK, kWsaEwouldblock),
    ZEL_MAP(EINPROGRESS, kWsaEinprogress),
    ZEL_MAP(EALREADY, kWsaEalready),
    ZEL_MAP(EDESTADDRREQ, kWsaEdestaddrreq),
    ZEL_MAP(EMSGSIZE, kWsaEmsgsize),
    ZEL_MAP(EPROTOTYPE, kWsaEprototype),
    ZEL_MAP(ENOPROTOOPT, kWsaEnoprotoopt),
    ZEL_MAP(EPROTONOSUPPORT, kWsaEprotonosupport),
    ZEL_MAP(ESOCKTNOSUPPORT, kWsaEsocktnosupport),
    ZEL_MAP(EOPNOTSUPP, kWsaEopnotsupp),
    ZEL_MAP(EPFNOSUPPORT, kWsaEpfnosupport),
    ZEL_MAP(EAFNOSUPPORT, kWsaEafnosupport),
    ZEL_MAP(EADDRINUSE, kWsaEaddrinuse),
    ZEL_MAP(EADDRNOTAVAIL, kWsaEaddrnotavail),
    ZEL_MAP(ENETDOWN, kWsaEnetdown),
    ZEL_MAP(ENETUNREACH, kWsaEnetunreach),
    ZEL_MAP(ENETRESET, kWsaEnetreset),
    ZEL_MAP(ECONNABORTED, kWsaEconnaborted),
    ZEL_MAP(ECONNRESET, kWsaEconnreset),
    // Sending on a connection the peer has dropped: Winsock reports a reset,
    // which also closes the socket.
    ZEL_MAP(EPIPE, kWsaEconnreset),
    ZEL_MAP(ENOBUFS, kWsaEnobufs),
    ZEL_MAP(ENOMEM, kWsaEnobufs),
    ZEL_MAP(EISCONN, kWsaEisconn),
    ZEL_MAP(ENOTCONN, kWsaEnotconn),
    ZEL_MAP(ESHUTDOWN, kWsaEshutdown),
    ZEL_MAP(ETOOMANYREFS, kWsaEtoomanyrefs),
    ZEL_MAP(ETIMEDOUT, kWsaEtimedout),
    ZEL_MAP(ECONNREFUSED, kWsaEconnrefused),
    ZEL_MAP(ELOOP, kWsaEloop),
    ZEL_MAP(ENAMETOOLONG, kWsaEnametoolong),
    ZEL_MAP(EHOSTDOWN, kWsaEhostdown),
    ZEL_MAP(EHOSTUNREACH, kWsaEhostunreach),
    ZEL_MAP(ENOTEMPTY, kWsaEnotempty),
    ZEL_MAP(EUSERS, kWsaEusers),
    ZEL_MAP(EDQUOT, kWsaEdquot),
    ZEL_MAP(ESTALE, kWsaEstale),
    ZEL_MAP(EREMOTE, kWsaEremote),
};

#undef ZEL_MAP

} // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const ErrnoMapping> ErrnoToWinsockTable()
{
    return kTable;
}

int WinsockErrorFromErrno(int errnoValue)
{
    // A linear scan in table order. The first entry whose errnoValue matches decides the result.
    for (const ErrnoMapping& entry : kTable)
        if (entry.errnoValue == errnoValue)
            return entry.winsockError;
    return errnoValue;
}

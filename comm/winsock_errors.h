#pragma once

#include <span>

// Socket errors travel as Winsock error numbers everywhere (the error texts
// of the string table are keyed by them); the platform's errno values are
// translated once, here.
enum EWinsock_error : int {
    kWsaEintr = 10004,
    kWsaEbadf = 10009,
    kWsaEacces = 10013,
    kWsaEfault = 10014,
    kWsaEinval = 10022,
    kWsaEmfile = 10024,
    kWsaEwouldblock = 10035,
    kWsaEinprogress = 10036,
    kWsaEalready = 10037,
    kWsaEnotsock = 10038,
    kWsaEdestaddrreq = 10039,
    kWsaEmsgsize = 10040,
    kWsaEprototype = 10041,
    kWsaEnoprotoopt = 10042,
    kWsaEprotonosupport = 10043,
    kWsaEsocktnosupport = 10044,
    kWsaEopnotsupp = 10045,
    kWsaEpfnosupport = 10046,
    kWsaEafnosupport = 10047,
    kWsaEaddrinuse = 10048,
    kWsaEaddrnotavail = 10049,
    kWsaEnetdown = 10050,
    kWsaEnetunreach = 10051,
    kWsaEnetreset = 10052,
    kWsaEconnaborted = 10053,
    kWsaEconnreset = 10054,
    kWsaEnobufs = 10055,
    kWsaEisconn = 10056,
    kWsaEnotconn = 10057,
    kWsaEshutdown = 10058,
    kWsaEtoomanyrefs = 10059,
    kWsaEtimedout = 10060,
    kWsaEconnrefused = 10061,
    kWsaEloop = 10062,
    kWsaEnametoolong = 10063,
    kWsaEhostdown = 10064,
    kWsaEhostunreach = 10065,
    kWsaEnotempty = 10066,
    kWsaEproclim = 10067,
    kWsaEusers = 10068,
    kWsaEdquot = 10069,
    kWsaEstale = 10070,
    kWsaEremote = 10071,
    kWsaSysnotready = 10091,
    kWsaVernotsupported = 10092,
    kWsaNotinitialised = 10093,
    kWsaHostNotFound = 11001,
    kWsaTryAgain = 11002,
    kWsaNoRecovery = 11003,
    kWsaNoData = 11004,
};

struct ErrnoMapping {
    int errnoValue;
    int winsockError;
    const char* errnoName;
};

// The translation table, in the order it is searched.
std::span<const ErrnoMapping> ErrnoToWinsockTable();

// The Winsock number of an errno value; 0 stays 0, and a value without a
// Winsock counterpart is passed on unchanged (below 10000, which the owners
// show with the general caption text).
int WinsockErrorFromErrno(int errnoValue);

#pragma once

#include "device/TReplyBlock.h"

#include <QByteArray>
#include <QList>

// Faults a test can ask of the simulated monitor. A fault starts at the At-th request
// (counted from 1, repeated requests included) and lasts for Times requests; 0 is off.
struct TSimFault {
    int At = 0;
    int Times = 1;
    bool Covers(int Request) const { return At > 0 && Request >= At && Request < At + Times; }
};

struct TSimFaults {
    TSimFault Damage; // one data byte of the reply changed
    TSimFault Drop;   // no reply at all
    TSimFault Noise;  // stray bytes before the reply
    int HangUpAt = 0; // half the reply, then the line goes dead
    bool Silent = false;
};

struct TSimAnswer {
    QByteArray Bytes;
    bool HangUpAfter = false;
};

// The monitor's side of the protocol: collects request packets from the received bytes
// (skipping anything that is not a whole request with a good checksum) and answers each
// from the memory image with the bytes of the requested range [start, end). Its replies'
// length fields count what Lengths says.
class TSimMonitor {
public:
    TSimMonitor(const QByteArray& Image, const TSimFaults& Faults,
                TReplyLength Lengths = TReplyLength::WholeReply);
    QList<TSimAnswer> Receive(const QByteArray& Bytes);
    int Requests() const { return FRequests; }

    static QByteArray NoiseBytes();

private:
    TSimAnswer Answer(int StartAddress, int EndAddress);
    QByteArray FImage;
    TSimFaults FFaults;
    TReplyLength FLengths;
    QByteArray FPending;
    int FRequests = 0;
};

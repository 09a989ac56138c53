#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

// How the register behaves where a real one depends on the world around it.
// Set from the command line or by tests; safe to use from any thread.
class TEmulatorSettings
{
public:
    static constexpr int DefaultRestartMs = 5000;
    static constexpr int DefaultOnlineCheckPolls = 2;
    static constexpr int DefaultMaxConnections = 8;
    static constexpr int DefaultFrameIdleMs = 10000;
    static constexpr int DefaultIdleMs = 30000;

    // How long the register accepts no connections after "ResetKkt" (and
    // after the debug reset of the fiscal drive, which restarts it).
    void SetRestartMs(int ms);
    int RestartMs() const;

    // The servers "CheckConnect" reaches, as "host:port" (the host compared
    // without regard to case); every other one is unreachable.
    void SetReachable(const QStringList &hostPorts);
    bool IsReachable(const QString &host, int port) const;

    // Polls of "GetMarkingCodeCheckResult" answered "not completed" before
    // the online check has its result.
    void SetOnlineCheckPolls(int polls);
    int OnlineCheckPolls() const;

    // A JSON merge patch (RFC 7386) applied to the answers of a marking
    // command ("CheckMarkingCode", or "GetMarkingCodeCheckResult" once the
    // check completed): results a real register or marking system can give
    // but this one does not make up by itself. Empty: none.
    void SetMarkingAnswerPatch(const QString &command, const QByteArray &jsonPatch);
    QByteArray MarkingAnswerPatch(const QString &command) const;

    // "RepeatPrint" fails with 639: the receipt cannot be printed again.
    void SetRepeatPrintFails(bool fails);
    bool RepeatPrintFails() const;

    // Receipts closed with printing stay "closed but not printed" (a
    // printer fault), as they do when the paper is out.
    void SetReceiptsLeftUnprinted(bool unprinted);
    bool ReceiptsLeftUnprinted() const;

    // Connections served at once; one more gets the busy answer as soon as
    // it arrives and is closed.
    void SetMaxConnections(int count);
    int MaxConnections() const;
    // An unfinished frame that gets no byte for this long is dropped with
    // its connection, and so is one not complete after FrameDeadlineFactor
    // times as long, however it trickles in.
    static constexpr int FrameDeadlineFactor = 6;
    void SetFrameIdleMs(int ms);
    int FrameIdleMs() const;
    // A connection that sends nothing for this long is closed, so silent
    // clients cannot keep the register's places taken.
    void SetIdleMs(int ms);
    int IdleMs() const;
    // The name the register writes at the head of its ЦРПТ reports, bytes
    // as given (tests of hostile names); empty: a name of its own.
    void SetCrptReportName(const QByteArray &name);
    QByteArray CrptReportName() const;

private:
    mutable QMutex FMutex;
    int FRestartMs = DefaultRestartMs;
    QSet<QString> FReachable;
    int FOnlineCheckPolls = DefaultOnlineCheckPolls;
    QHash<QString, QByteArray> FMarkingAnswerPatches;
    bool FRepeatPrintFails = false;
    bool FReceiptsLeftUnprinted = false;
    int FMaxConnections = DefaultMaxConnections;
    int FFrameIdleMs = DefaultFrameIdleMs;
    int FIdleMs = DefaultIdleMs;
    QByteArray FCrptReportName;
};

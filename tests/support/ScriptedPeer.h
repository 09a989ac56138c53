#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <mutex>
#include <thread>

// A register stand-in for client tests: accepts one connection on loopback,
// reads each request frame and answers with exactly the bytes the test
// prepared, so every answer form (garbage, arrays, cut frames) can be tried.
// The requests it received are kept for the test to check.
class TScriptedPeer
{
public:
    TScriptedPeer();
    ~TScriptedPeer();

    quint16 Port() const { return FPort; }

    // The script, set up before the client connects. Each step reads one
    // request and then:
    // answers with this JSON text (framed),
    void AnswerJson(const QByteArray &json) { Answer(Frame(json)); }
    // answers with these raw bytes,
    void Answer(const QByteArray &raw) { AddStep({raw, false, false}); }
    // closes the connection without answering,
    void CloseAfterRequest() { AddStep({{}, true, false}); }
    // or sends nothing until the client gives up.
    void Silence() { AddStep({{}, false, true}); }

    static QByteArray Frame(const QByteArray &body);

    // The bodies of the requests received so far.
    QList<QByteArray> Requests() const;
    // Waits until the peer has finished its script.
    void Finish();

private:
    struct TStep { QByteArray Raw; bool Close; bool Silent; };
    void AddStep(const TStep &step);
    void Run();

    int FListener = -1;
    quint16 FPort = 0;
    QList<TStep> FSteps;
    mutable std::mutex FMutex;
    QList<QByteArray> FRequests;
    std::thread FThread;
    bool FStarted = false;
};

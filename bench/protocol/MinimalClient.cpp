/*
 * Sends a status request rebuilt from a parsed template and reads one framed answer. It keeps the
 * answer's result and kktNum, mirroring a client's minimal per-query work.
 */
#include "MinimalClient.h"

#include "FrameIo.h"

#include <sys/socket.h>

TMinimalClient::TMinimalClient(int socket, const QByteArray &request)
    : FSocket(socket), FTemplate(nlohmann::ordered_json::parse(request.constData(), request.constData() + request.size()))
{
}

bool TMinimalClient::Query()
{
    // The template is copied member by member on each query, so every query pays for building an
    // object. The ordered_json type keeps the key order of the recorded text.
    nlohmann::ordered_json request = nlohmann::ordered_json::object();
    for (const auto &[key, value] : FTemplate.items())
        request[key] = value;
    const std::string text = request.dump(2);
    // The prefix is a 4-byte big-endian length; a 300-byte body gives 00 00 01 2C. MSG_MORE holds
    // the prefix back so it can leave together with the body.
    char prefix[4] = {char(text.size() >> 24), char(text.size() >> 16), char(text.size() >> 8), char(text.size())};
    if (send(FSocket, prefix, sizeof(prefix), MSG_NOSIGNAL | MSG_MORE) != sizeof(prefix)
        || send(FSocket, text.data(), text.size(), MSG_NOSIGNAL) != ssize_t(text.size()))
        return false;
    QByteArray body;
    if (!TFrameIo::ReadFrame(FSocket, body))
        return false;
    const nlohmann::ordered_json answer = nlohmann::ordered_json::parse(body.constData(), body.constData() + body.size());
    FResult = answer.at("result").get<int>();
    FKktNum = answer.at("kktNum").get<std::string>();
    return FResult == 0;
}

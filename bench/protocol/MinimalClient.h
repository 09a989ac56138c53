#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <string>

// The least a client written straight on nlohmann::json does per status
// query: build the request, write it, read the answer, parse it and read two
// members. The floor the program's client is measured against; it sends the
// same bytes as the program's client (checked when it is made).
class TMinimalClient
{
public:
    // request: a status request as the program's client sends it.
    TMinimalClient(int socket, const QByteArray &request);

    // The text one query sends (indented by two, as the program's client
    // writes it), to compare with the program's client.
    std::string RequestText() const { return FTemplate.dump(2); }
    // One status query; false when the link fails or the answer is no
    // success.
    bool Query();
    int LastResult() const { return FResult; }

private:
    int FSocket;
    nlohmann::ordered_json FTemplate;
    int FResult = -1;
    std::string FKktNum;
};

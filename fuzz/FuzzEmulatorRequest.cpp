// The stand-in register's request processing: whatever arrives, the answer
// is an object with an integer "result". Objects are sent inside an open
// session (their "authHash" set right) so the commands themselves are reached.
#include "emulator/CommandDispatcher.h"
#include "emulator/EmulatorFaults.h"
#include "emulator/EmulatorSettings.h"
#include "emulator/RegisterStore.h"
#include "emulator/RequestProcessor.h"

#include <QCryptographicHash>

#include <cstdlib>

namespace {

// The answer as a client reads it; JSON null when the text is not JSON.
TJsonValue Answer(const TProcessedRequest &processed)
{
    return TJson::Parse(QByteArray::fromStdString(processed.Body)).value_or(TJsonValue());
}

struct TRegister
{
    TRegisterStore Store;
    TEmulatorFaults Faults;
    TEmulatorSettings Settings;
    TCommandDispatcher Dispatcher = TCommandDispatcher::CreateDefault();
    TRequestProcessor Processor{Store, Faults, Settings, Dispatcher};
    TEmulatorSession Session;
    std::string AuthHash;

    void OpenSession()
    {
        const TJsonValue answer = Answer(
            Processor.Process(R"({"command":"OpenSession","login":"admin","connectionPassword":"Talvoni"})", Session));
        const QString key = TJson::ReadText(answer, u"sessionKey");
        AuthHash = QCryptographicHash::hash((QStringLiteral("admin30") + key).toUtf8(), QCryptographicHash::Sha256)
                       .toHex()
                       .toStdString();
    }
};

void CheckAnswer(const TJsonValue &answer)
{
    if (!answer.is_object() || !answer.contains("result") || !answer["result"].is_number_integer())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TRegister reg;
    if (reg.AuthHash.empty())
        reg.OpenSession();
    QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    if (std::optional<TJsonValue> request = TJson::Parse(body); request && request->is_object()) {
        (*request)["authHash"] = reg.AuthHash;
        body = TJson::Serialize(*request, TJsonStyle::Compact).toUtf8();
    }
    CheckAnswer(Answer(reg.Processor.Process(body, reg.Session)));
    // A command may have closed the session or restarted the register.
    const TJsonValue status = Answer(reg.Processor.Process(
        R"({"command":"GetStatus","authHash":")" + QByteArray::fromStdString(reg.AuthHash) + "\"}", reg.Session));
    if (status.value("result", 0) != 0)
        reg.OpenSession();
    return 0;
}

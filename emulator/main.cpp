/*
 * Parses and checks the command line, then starts one or more emulated registers, each in its own
 * TEmulatorHost, and runs the Qt event loop. The option values go into one TEmulatorOptions; every
 * register gets a copy with its port shifted by its index. The values the command line sets over a
 * state file (passwords, factory number, MAC, fiscal drive expiry) are collected separately. They
 * are applied after the host has started, so they replace what the state file loaded. A bad
 * argument ends the program with exit code 2 and a message on stderr, and so does a register that
 * cannot start, with its own code.
 */
#include "emulator/EmulatorHost.h"
#include "emulator/FactoryIdentity.h"

#include <QCommandLineParser>
#include <QDate>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <sys/resource.h>

namespace {

// Exit code for refused arguments; a register that fails to start exits with 1 instead.
constexpr int BadArgumentsExitCode = 2;
// Upper bound of --registers; also keeps the port range and open-file checks small.
constexpr int MaxRegisters = 1000;
constexpr int MaxAnswerDelayMs = 60000;
// Open files one register holds: its listener, the wake-up of its thread's
// event loop, the connections it serves and one it is turning away.
constexpr rlim_t FilesPerRegister = 3 + TEmulatorSettings::DefaultMaxConnections;
// Standard streams, the state file, the libraries' own.
constexpr rlim_t FilesOfTheProgram = 64;

int BadArguments(const QString &message)
{
    // The message is prefixed with the program name and followed by a hint to use --help.
    std::fprintf(stderr, "zorv740-emulator: %s\nTry --help.\n", qPrintable(message));
    return BadArgumentsExitCode;
}

// Raises the limit of open files as far as the system allows (the usual
// 1024 serves far fewer than the most registers); false, with the reason,
// when even that cannot serve `count` registers.
bool EnoughOpenFiles(int count, QString &error)
{
    // If the limit cannot be read, the check passes and a register that runs out of files reports
    // it when it starts.
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return true; // unknown: the registers tell when they cannot start
    // The soft limit is raised to the hard one; if setrlimit fails, the old soft limit is what
    // gets checked.
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    // The program's own 64 files plus FilesPerRegister for each register.
    const rlim_t needed = FilesOfTheProgram + rlim_t(count) * FilesPerRegister;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed)
        return true;
    // The number that would fit is (limit − 64) / FilesPerRegister, rounded down, and 0 when the
    // limit does not even cover the program's own 64.
    const rlim_t most = limit.rlim_cur > FilesOfTheProgram ? (limit.rlim_cur - FilesOfTheProgram) / FilesPerRegister : 0;
    error = QStringLiteral("%1 registers need %2 open files, the system allows %3 (ulimit -Hn); at most %4 "
                           "registers here")
                .arg(count)
                .arg(quint64(needed))
                .arg(quint64(limit.rlim_cur))
                .arg(quint64(most));
    return false;
}

// A whole number from least to most; nothing for anything else.
std::optional<int> IntIn(const QString &text, int least, int most)
{
    bool valid = false;
    // Text that is not a whole number, or lies outside the int range, fails here and gives
    // nothing, as does a number outside least to most.
    const int value = text.toInt(&valid);
    return valid && value >= least && value <= most ? std::optional(value) : std::nullopt;
}

// "COMMAND" or "COMMAND:N" (the n-th request of the command, from 1).
bool ParseDrop(const QString &text, TDropMoment moment, TConnectionDrop &drop)
{
    // The last colon splits off the count: "Print:3" gives command "Print" and occurrence 3.
    // "Print:0", "Print:x" and "Print:" fail, and ":2" fails on its empty command.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // The whole drop is reset, so without a count the occurrence keeps the struct's default.
    drop = {.Command = colon < 0 ? text : text.left(colon), .Moment = moment};
    if (drop.Command.isEmpty())
        return false;
    if (colon < 0)
        return true;
    bool valid = false;
    drop.Occurrence = text.mid(colon + 1).toInt(&valid);
    return valid && drop.Occurrence >= 1;
}

// What the command line sets of a register's state, over a state file's.
struct TIdentityArguments
{
    // Unset when the option was not given, so the state file's value stays.
    std::optional<QString> ConnectionPassword = {};
    std::optional<QString> AdminPassword = {};
    std::optional<QString> KktNum = {};
    // Empty means no MAC was given.
    QString Mac = {};
    std::optional<QDate> FnExpiry = {};
};

// The n-th of several registers counts its factory number up from the first.
QString NthKktNum(const QString &first, int n)
{
    // With first "07400012345678" and n = 2 the sum is 7400012345680, thirteen digits, padded back
    // to "07400012345680".
    if (n == 0)
        return first;
    const QString number = QString::number(first.toULongLong() + quint64(n));
    // Padding restores the leading zeros that the conversion to a number drops.
    return number.size() >= first.size() ? number : number.rightJustified(first.size(), QLatin1Char('0'));
}

// Starts one register and prints where it listens; the exit code (0 when it runs).
int StartRegister(TEmulatorHost &host, const QList<TConnectionDrop> &drops, int answerDelayMs,
                  const TIdentityArguments &identity, int index, QString &error)
{
    // Fault settings are made before Start, so they hold from the first connection on.
    host.Faults().SetAnswerDelayMs(answerDelayMs);
    for (const TConnectionDrop &drop : drops)
        host.Faults().DropConnection(drop);
    // The host fills in the error on failure.
    if (!host.Start(&error))
        return 1;
    // Passwords and numbers given on the command line win over those of a
    // state file.
    bool identityValid = true;
    host.WithState([&](TRegisterState &state) {
        if (identity.ConnectionPassword)
            state.SetConnectionPassword(*identity.ConnectionPassword);
        if (identity.AdminPassword)
            state.SetUserPassword(QStringLiteral("admin"), *identity.AdminPassword);
        if (identity.FnExpiry)
            state.FiscalDrive.ExpiryDate = TDateTime::FromDate(*identity.FnExpiry);
        // The identity is rewritten when a factory number or MAC was given, and for every register
        // after the first, so several registers report distinct numbers even without
        // --factory-number.
        if (identity.KktNum || !identity.Mac.isEmpty() || index > 0)
            identityValid = ApplyFactoryIdentity(
                state, NthKktNum(identity.KktNum.value_or(state.Identity.KktNum), index), identity.Mac, error);
    });
    if (!identityValid)
        return BadArgumentsExitCode;
    // Printed only after the identity is applied; with port 0 it shows the port actually chosen.
    // The flush makes the line visible at once to a process reading a pipe.
    std::printf("listening on %s:%u\n", qPrintable(host.Address()), unsigned(host.Port()));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorv740-emulator"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stand-in for the cash register \"Зорвик-740Ф\": answers the register's TCP protocol.\n"
        "With --port 0 a free port is chosen and printed as \"listening on ADDR:PORT\"."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    // Supplies the option defaults, so parser.value returns them for options not given; isSet
    // below tells a given value from a default.
    const TEmulatorOptions defaults;
    const QCommandLineOption bindOption(QStringLiteral("bind"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
                                        QStringLiteral("ADDR"), defaults.BindAddress);
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("TCP port, 0 for any free port (default 49152)."),
                                        QStringLiteral("N"), QStringLiteral("49152"));
    const QCommandLineOption connectionPasswordOption(QStringLiteral("connection-password"),
                                                      QStringLiteral("Connection password of the register (default Talvoni)."),
                                                      QStringLiteral("P"), defaults.ConnectionPassword);
    const QCommandLineOption adminPasswordOption(QStringLiteral("admin-password"),
                                                 QStringLiteral("Password of the user \"admin\" (default 30)."),
                                                 QStringLiteral("P"), defaults.AdminPassword);
    const QCommandLineOption stateOption(QStringLiteral("state"),
                                         QStringLiteral("JSON file keeping the register's state between runs."),
                                         QStringLiteral("FILE"));
    const QCommandLineOption restartOption(
        QStringLiteral("restart-seconds"),
        QStringLiteral("Seconds the register accepts no connections after a restart (default 5)."), QStringLiteral("N"),
        QString::number(defaults.RestartMs / 1000));
    const QCommandLineOption legacyOption(
        QStringLiteral("legacy-firmware"),
        QStringLiteral("Run the old firmware 3.9.204 of 2024-11-20: drive states numbered 1, 3, 7, 15."));
    const QCommandLineOption reachableOption(
        QStringLiteral("reachable"),
        QStringLiteral("A server \"CheckConnect\" reaches, HOST:PORT; repeatable. Default: the servers of the default "
                       "configuration (%1).")
            .arg(TEmulatorOptions::DefaultReachable().join(QStringLiteral(", "))),
        QStringLiteral("HOST:PORT"));
    const QCommandLineOption pollsOption(
        QStringLiteral("online-check-polls"),
        QStringLiteral("Polls of the online marking check answered \"not completed\" first (default 2)."),
        QStringLiteral("N"), QString::number(defaults.OnlineCheckPolls));
    const QCommandLineOption print639Option(
        QStringLiteral("print-fail-639"),
        QStringLiteral("\"RepeatPrint\" fails with 639: the receipt cannot be printed again."));
    const QCommandLineOption unprintedOption(
        QStringLiteral("unprinted-receipts"),
        QStringLiteral("Receipts closed with printing stay \"closed but not printed\" (printer fault)."));
    const QCommandLineOption kktNumOption(
        QStringLiteral("factory-number"),
        QStringLiteral("Factory number the register reports (default 07400012345678), to tell several apart."),
        QStringLiteral("N"));
    const QCommandLineOption macOption(
        QStringLiteral("mac"), QStringLiteral("MAC address it reports (default: derived from the factory number)."),
        QStringLiteral("MAC"));
    const QCommandLineOption dropAfterOption(
        QStringLiteral("drop-after"),
        QStringLiteral("Perform the command, then close the connection without answering; COMMAND:N aims at its "
                       "n-th request (default the first); repeatable."),
        QStringLiteral("COMMAND[:N]"));
    const QCommandLineOption dropBeforeOption(
        QStringLiteral("drop-before"),
        QStringLiteral("Close the connection on the command without performing it; COMMAND:N as for --drop-after."),
        QStringLiteral("COMMAND[:N]"));
    const QCommandLineOption registersOption(
        QStringLiteral("registers"),
        QStringLiteral("Serve N registers (default 1) on the ports from --port on, their factory numbers counting up "
                       "from --factory-number; each prints its \"listening on\" line. Not with --state."),
        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption delayOption(
        QStringLiteral("answer-delay"),
        QStringLiteral("Milliseconds the register takes over every answer, as a real one on a network does "
                       "(default 0)."),
        QStringLiteral("MS"), QStringLiteral("0"));
    const QCommandLineOption expiryOption(
        QStringLiteral("fn-expiry"),
        QStringLiteral("Date until which the fiscal drive is valid, yyyy-MM-dd (default 2027-03-15)."),
        QStringLiteral("DATE"));
    const QCommandLineOption awayOption(
        QStringLiteral("away-after-drop"),
        QStringLiteral("After a drop, take no connections for the restart time, as if the power had gone."));
    parser.addOptions({bindOption, portOption, connectionPasswordOption, adminPasswordOption, stateOption,
                       restartOption, legacyOption, reachableOption, pollsOption, print639Option, unprintedOption,
                       kktNumOption, macOption, dropAfterOption, dropBeforeOption, awayOption,
                       registersOption, expiryOption, delayOption});

    // parse() reports errors instead of exiting, so they go through BadArguments with exit code 2.
    if (!parser.parse(QCoreApplication::arguments()))
        return BadArguments(parser.errorText());
    if (parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return BadArguments(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));

    TEmulatorOptions options;
    // Port 0 asks for any free port.
    const std::optional<int> port = IntIn(parser.value(portOption), 0, 65535);
    if (!port)
        return BadArguments(QStringLiteral("bad port \"%1\"").arg(parser.value(portOption)));
    options.Port = quint16(*port);
    options.BindAddress = parser.value(bindOption);
    // Only an IP address literal is accepted; a host name gives a null address and is refused.
    if (QHostAddress(options.BindAddress).isNull())
        return BadArguments(QStringLiteral("bad address \"%1\"").arg(options.BindAddress));
    options.ConnectionPassword = parser.value(connectionPasswordOption);
    options.AdminPassword = parser.value(adminPasswordOption);
    options.StateFile = parser.value(stateOption);
    const std::optional<int> restartSeconds = IntIn(parser.value(restartOption), 0, 3600);
    if (!restartSeconds)
        return BadArguments(QStringLiteral("bad restart time \"%1\"").arg(parser.value(restartOption)));
    // Seconds become milliseconds: 5 gives 5000, and at most 3600 seconds are accepted.
    options.RestartMs = *restartSeconds * 1000;
    const std::optional<int> polls = IntIn(parser.value(pollsOption), 0, std::numeric_limits<int>::max());
    if (!polls)
        return BadArguments(QStringLiteral("bad number of polls \"%1\"").arg(parser.value(pollsOption)));
    options.OnlineCheckPolls = *polls;
    // The default servers are replaced only when the option is given.
    if (parser.isSet(reachableOption)) {
        options.Reachable = parser.values(reachableOption);
        for (const QString &hostPort : options.Reachable) {
            const qsizetype colon = hostPort.lastIndexOf(QLatin1Char(':'));
            // Needs a host before the last colon and a port of 1 to 65535: ":80" and "host:0" are
            // refused, and the host text itself is not checked.
            if (colon <= 0 || !IntIn(hostPort.mid(colon + 1), 1, 65535))
                return BadArguments(QStringLiteral("bad server \"%1\", expected HOST:PORT").arg(hostPort));
        }
    }
    options.LegacyFirmware = parser.isSet(legacyOption);
    options.RepeatPrintFails = parser.isSet(print639Option);
    options.ReceiptsLeftUnprinted = parser.isSet(unprintedOption);

    QList<TConnectionDrop> drops;
    // Both drop options share one loop, told apart by the moment they set.
    for (const auto &[option, moment] : {std::pair{&dropAfterOption, dmAfterPerforming},
                                         std::pair{&dropBeforeOption, dmBeforePerforming}})
        for (const QString &value : parser.values(*option)) {
            TConnectionDrop drop;
            if (!ParseDrop(value, moment, drop))
                return BadArguments(QStringLiteral("bad command \"%1\", expected COMMAND or COMMAND:N").arg(value));
            // --away-after-drop applies to every drop given.
            drop.ThenAway = parser.isSet(awayOption);
            drops.append(drop);
        }

    const std::optional<int> answerDelayMs = IntIn(parser.value(delayOption), 0, MaxAnswerDelayMs);
    if (!answerDelayMs)
        return BadArguments(QStringLiteral("bad answer delay \"%1\" (0 to %2 ms)")
                                .arg(parser.value(delayOption))
                                .arg(MaxAnswerDelayMs));
    const std::optional<int> registers = IntIn(parser.value(registersOption), 1, MaxRegisters);
    if (!registers)
        return BadArguments(QStringLiteral("bad number of registers \"%1\" (1 to %2)")
                                .arg(parser.value(registersOption))
                                .arg(MaxRegisters));
    const int count = *registers;
    if (count > 1 && !options.StateFile.isEmpty())
        return BadArguments(QStringLiteral("--state keeps one register; not with --registers"));
    // From 65000, 1000 registers would reach 65999 and are refused; with port 0 each register
    // picks a free port and nothing is checked.
    if (count > 1 && *port != 0 && *port + count - 1 > 65535)
        return BadArguments(QStringLiteral("the ports from %1 on do not hold %2 registers").arg(*port).arg(count));
    if (count > 1 && parser.isSet(macOption))
        return BadArguments(QStringLiteral("one --mac cannot serve several registers"));
    // Checked before any register starts, so a shortfall starts none.
    if (QString error; !EnoughOpenFiles(count, error))
        return BadArguments(error);

    // Each field is set only when its option was given, since options holds the defaults
    // otherwise.
    const TIdentityArguments identity{
        .ConnectionPassword = parser.isSet(connectionPasswordOption) ? std::optional(options.ConnectionPassword)
                                                                     : std::nullopt,
        .AdminPassword = parser.isSet(adminPasswordOption) ? std::optional(options.AdminPassword) : std::nullopt,
        .KktNum = parser.isSet(kktNumOption) ? std::optional(parser.value(kktNumOption)) : std::nullopt,
        .Mac = parser.value(macOption),
        .FnExpiry = parser.isSet(expiryOption) ? std::optional(QDate::fromString(parser.value(expiryOption), Qt::ISODate))
                                               : std::nullopt};
    // A text that is not yyyy-MM-dd gives an invalid date and is refused here.
    if (identity.FnExpiry && !identity.FnExpiry->isValid())
        return BadArguments(QStringLiteral("bad date \"%1\", expected yyyy-MM-dd").arg(parser.value(expiryOption)));
    // The hosts live in this vector until the event loop returns.
    std::vector<std::unique_ptr<TEmulatorHost>> hosts;
    for (int i = 0; i < count; ++i) {
        TEmulatorOptions own = options;
        // From port 49152 the register with index 2 listens on 49154; port 0 stays 0 for every
        // register.
        own.Port = options.Port == 0 ? 0 : quint16(options.Port + i);
        QString error;
        // The host is owned by the vector before it starts; after a failure the program returns,
        // and the hosts already started are destroyed with the vector.
        const int code = StartRegister(*hosts.emplace_back(std::make_unique<TEmulatorHost>(own)), drops,
                                       *answerDelayMs, identity, i, error);
        if (code != 0) {
            std::fprintf(stderr, "zorv740-emulator: %s\n", qPrintable(error));
            return code;
        }
    }
    // The registers serve their connections only from here on.
    return app.exec();
}

// The register's file system and its configuration files.
#include "protocol/BulkMemory.h"
#include "protocol/ConfigText.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "protocol/TraceMask.h"

#include <QBuffer>
#include <QFileInfo>

#include <stdexcept>

namespace {

// The register's code for a folder that does not exist.
constexpr int FolderMissingCode = 104;

// Firmware images are not dumped into the trace.
bool IsFirmwareImage(const QString &fileName)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String("bin"), Qt::CaseInsensitive) == 0;
}

// "/ext/doc/os.pr" is the folder "/ext/doc" and the name "os.pr"; a file in
// the root has the folder "/", a bare name none.
std::pair<QString, QString> SplitDevicePath(const QString &path)
{
    QStringList items = path.split(QLatin1Char('/'));
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    if (items.isEmpty())
        return {};
    const QString name = items.takeLast();
    QString folder;
    for (const QString &item : items)
        folder += item + QLatin1Char('/');
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return {folder, name};
}

// File names on the register compare Latin letters without regard to case.
bool SameFileName(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype index = 0; index < a.size(); ++index) {
        QChar x = a[index];
        QChar y = b[index];
        if (x.unicode() < 128 && y.unicode() < 128) {
            x = x.toLower();
            y = y.toLower();
        }
        if (x != y)
            return false;
    }
    return true;
}

// The bytes without a copy; valid while the value lives unchanged.
QByteArray RawBytes(const TJsonValue::binary_t &value)
{
    const QByteArrayView bytes = TJsonContents::Of(value);
    return QByteArray::fromRawData(bytes.data(), bytes.size());
}

// The contents of an answer's "Data": long ones come decoded already, short
// ones (or those spelt with line breaks) are decoded here from the text.
QByteArray AnswerContents(const TJsonValue &content)
{
    if (content.is_binary())
        return RawBytes(content.get_binary());
    if (!content.is_string())
        return QByteArray::fromBase64(TJson::AsText(content).toLatin1());
    const std::string &text = content.get_ref<const std::string &>();
    return QByteArray::fromBase64(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
}

// A buffer that would grow as the bytes come is made room for at once, so
// a large file is not copied as it grows.
void MakeRoom(QIODevice &data, qsizetype size)
{
    auto *buffer = qobject_cast<QBuffer *>(&data);
    if (!buffer)
        return;
    QByteArray &target = buffer->buffer();
    const qsizetype needed = buffer->pos() + size;
    if (needed <= target.capacity())
        return;
    target.reserve(needed);
    AdviseHugePages(target.data() + target.size(), std::size_t(needed - target.size()));
}

// A buffer's own bytes, shared rather than copied; nothing for any other
// stream, or for bytes the buffer does not own (they may go before the
// request does).
QByteArray SharedBytes(QIODevice &data)
{
    const auto *buffer = qobject_cast<const QBuffer *>(&data);
    if (!buffer)
        return {};
    QByteArray bytes = buffer->data();
    return bytes.data_ptr().isMutable() ? bytes : QByteArray();
}

// The rest of the stream, read straight into the request's value.
TJsonValue::binary_t ReadWhole(QIODevice &data)
{
    TJsonValue::binary_t content;
    if (!data.isSequential()) {
        ResizeBulk(content, std::size_t(qMax<qint64>(0, data.size() - data.pos())));
        const qint64 read = data.read(reinterpret_cast<char *>(content.data()), qint64(content.size()));
        content.resize(std::size_t(qMax<qint64>(0, read)));
        return content;
    }
    const QByteArray all = data.readAll();
    content.assign(all.cbegin(), all.cend());
    return content;
}

} // namespace

bool TQZFRZorv740Protocol::ListFolder(const QString &path, TFileInfoArray &fileList)
{
    fileList.clear();
    TJsonValue request = NewRequest("ListFolder");
    request["Path"] = path.toStdString();
    return Execute(std::move(request), [&](const TJsonValue &answer) {
        const TJsonValue *entries = TJson::Find(answer, u"Data");
        if (FErrorCode != 0 || !entries || !entries->is_array())
            return;
        for (const TJsonValue &entry : *entries) {
            TFileInfo info;
            info.Tipe = TJson::ReadText(entry, u"Type");
            info.Size = TJson::ReadInt(entry, u"Size");
            info.Name = TJson::ReadText(entry, u"Name");
            fileList.append(info);
        }
    });
}

bool TQZFRZorv740Protocol::ReadFile(const QString &sourceFileName, QIODevice *data)
{
    TJsonValue request = NewRequest("ReadFile");
    request["Path"] = sourceFileName.toStdString();
    request["Mode"] = "binary";
    return Execute(std::move(request), [&](const TJsonValue &answer) {
        const TJsonValue *content = TJson::Find(answer, u"Data");
        if (FErrorCode != 0 || !data || !content)
            return;
        // Written at the stream's current position; the stream is neither
        // rewound nor truncated.
        const QByteArray bytes = AnswerContents(*content);
        if (bytes.isEmpty())
            return;
        if (data->isWritable())
            MakeRoom(*data, bytes.size());
        if (!data->isWritable() || data->write(bytes) != bytes.size())
            throw std::runtime_error("Не удалось сохранить прочитанный файл: " + data->errorString().toStdString());
    });
}

bool TQZFRZorv740Protocol::WriteFile(const QString &destFileName, QIODevice *data)
{
    TJsonValue::binary_t content;
    QByteArray shared;
    if (data) {
        // An unreadable stream must not empty the file on the register.
        if (!data->isReadable())
            return Fail("Exception", QStringLiteral("Нет доступа к данным файла %1").arg(destFileName));
        shared = SharedBytes(*data);
        if (shared.isNull()) {
            if (!data->isSequential())
                data->seek(0);
            content = ReadWhole(*data);
        }
    }
    // Encoded into the frame as it leaves.
    TJsonValue contents = shared.isNull() ? TJsonValue::binary(std::move(content)) : TJsonContents::Refer(shared);
    if (FLogEnabled && !IsFirmwareImage(destFileName))
        WriteLog(QStringLiteral("WriteFile:\r\n") + FileContentForTrace(RawBytes(contents.get_binary())));

    TJsonValue request = NewRequest("WriteFile");
    request["Path"] = destFileName.toStdString();
    request["Mode"] = "binary";
    request["Data"] = std::move(contents);
    return Execute(std::move(request), {}, shared);
}

bool TQZFRZorv740Protocol::RemoveFile(const QString &path)
{
    TJsonValue request = NewRequest("RemoveFile");
    request["Path"] = path.toStdString();
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::ExistsFolder(const QString &path, bool &exists)
{
    exists = false;
    TFileInfoArray entries;
    if (ListFolder(path, entries)) {
        exists = true;
        return true;
    }
    return FErrorCode == FolderMissingCode;
}

bool TQZFRZorv740Protocol::ExistsFile(const QString &path, bool &exists)
{
    exists = false;
    const auto [folder, name] = SplitDevicePath(path);
    TFileInfoArray entries;
    if (!ListFolder(folder, entries))
        return FErrorCode == FolderMissingCode;
    for (const TFileInfo &entry : entries) {
        if (entry.Tipe == QLatin1String("file") && SameFileName(entry.Name, name)) {
            exists = true;
            break;
        }
    }
    return true;
}

bool TQZFRZorv740Protocol::ReadConfigFile(const QString &path, QString &text)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!ReadFile(path, &buffer))
        return false;
    text = TJson::DecodeText(bytes);
    return true;
}

bool TQZFRZorv740Protocol::ReadConfig(int mode, TConfigParams &configParams)
{
    ClearConfigParams(configParams);
    for (const int section : ConfigSections(mode)) {
        QString text;
        if (!ReadConfigFile(ConfigFilePath(section), text))
            return false;
        ParseConfigText(text, configParams);
    }
    return true;
}

bool TQZFRZorv740Protocol::WriteConfig(int mode, const TConfigParams &configParams)
{
    for (const int section : ConfigSections(mode)) {
        const QString path = ConfigFilePath(section);
        QString current;
        if (!ReadConfigFile(path, current))
            return false;
        // A file we cannot read as settings is left alone rather than replaced.
        const std::optional<QByteArray> merged = BuildConfigText(section, configParams, current);
        if (!merged)
            return Fail("Exception", ConfigWriteRefusal(path, current));
        QBuffer buffer;
        buffer.setData(*merged);
        buffer.open(QIODevice::ReadOnly);
        if (!WriteFile(path, &buffer))
            return false;
    }
    return true;
}

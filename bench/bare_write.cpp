// bare_write: the yardsticks for the command line's writes, Qt Core processes
// that write as durably as the tool does: each file to a temporary file,
// synced, renamed over the target, then the folder synced.
//
//   bare_write FOLDER
//       the yardstick for `cs48213-cli build`: the two device images of the
//       same sizes (bank.bin 17 bytes, bankK.bin 2048 bytes) into FOLDER,
//       the folder synced once.
//   bare_write --each BYTES FOLDER...
//       the yardstick for a bulk `cs48213-cli set`: one atomic durable write
//       of a file of BYTES bytes (ParGen.xml) into each FOLDER, each followed
//       by its folder's sync.

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool write_durably(const QString& target, const QByteArray& data)
{
    const QByteArray name = QFile::encodeName(target);
    const QByteArray temp = name + ".tmp";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) return false;
    return ::rename(temp.constData(), name.constData()) == 0;
}

bool sync_folder(const QString& folder)
{
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const bool ok = ::fsync(dir) == 0;
    ::close(dir);
    return ok;
}

int fail()
{
    std::fprintf(stderr, "bare_write: %s\n", std::strerror(errno));
    return 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("--each")) {
        bool ok = false;
        const int bytes = args[2].toInt(&ok);
        if (!ok || bytes < 0) {
            std::fprintf(stderr, "usage: bare_write --each BYTES FOLDER...\n");
            return 2;
        }
        const QByteArray data(bytes, 'x');
        for (qsizetype i = 3; i < args.size(); ++i) {
            if (!write_durably(QDir(args[i]).filePath(QStringLiteral("ParGen.xml")), data) || !sync_folder(args[i])) return fail();
        }
        return 0;
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: bare_write FOLDER | bare_write --each BYTES FOLDER...\n");
        return 2;
    }
    const QDir folder(args[1]);
    QByteArray bank(17, '\0');
    QByteArray bankK(2048, '\0');
    bank[0] = 4;
    bankK[0] = 1;
    if (!write_durably(folder.filePath(QStringLiteral("bank.bin")), bank)
        || !write_durably(folder.filePath(QStringLiteral("bankK.bin")), bankK)) {
        return fail();
    }
    if (!sync_folder(folder.path())) return fail();
    return 0;
}

// bare_write: the yardstick for `cs48213-cli build`. A Qt Core process that
// writes the two device images of the same sizes (bank.bin 17 bytes, bankK.bin
// 2048 bytes) as durably as the tool does: each to a temporary file, synced,
// renamed over the target, then the folder synced once.
//
//   bare_write FOLDER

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
    const bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size() && ::fdatasync(fd) == 0;
    if (::close(fd) != 0 || !ok) return false;
    return ::rename(temp.constData(), name.constData()) == 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: bare_write FOLDER\n");
        return 2;
    }
    const QDir folder(args[1]);
    QByteArray bank(17, '\0');
    QByteArray bankK(2048, '\0');
    bank[0] = 4;
    bankK[0] = 1;
    if (!write_durably(folder.filePath(QStringLiteral("bank.bin")), bank)
        || !write_durably(folder.filePath(QStringLiteral("bankK.bin")), bankK)) {
        std::fprintf(stderr, "bare_write: %s\n", std::strerror(errno));
        return 1;
    }
    const int dir = ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0 || ::fsync(dir) != 0) return 1;
    ::close(dir);
    return 0;
}

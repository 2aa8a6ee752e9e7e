#pragma once

// Shared by the fuzz targets: each target is one LLVMFuzzerTestOneInput over one reader of
// outside input. libFuzzer drives it in the fuzz build; FuzzReplay.cpp drives it over the saved
// corpus in the ordinary build, so that every seed and every finding stays checked.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// A broken property is a finding like a crash: say what broke and stop.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

namespace Fuzz
{

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Inputs made of several files: the parts are separated by this marker, which the seed
// corpora use and the fuzzer's mutations keep or break like any other bytes. Missing parts are
// absent files (a null QByteArray), empty parts are empty files.
inline constexpr char PartMarker[] = "\n==8<==\n";

inline std::vector<QByteArray> parts(const QByteArray &input, int count)
{
    std::vector<QByteArray> out;
    qsizetype at = 0;
    const QByteArray marker(PartMarker);
    while (int(out.size()) < count && at <= input.size()) {
        const qsizetype next = int(out.size()) + 1 < count ? input.indexOf(marker, at) : -1;
        if (next < 0) {
            out.push_back(input.mid(at));
            at = input.size() + 1;
        } else {
            out.push_back(input.mid(at, next - at));
            at = next + marker.size();
        }
    }
    while (int(out.size()) < count)
        out.push_back(QByteArray());
    return out;
}

// A private folder for the files of one run, made once per process.
inline QString workFolder()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    return dir.path();
}

// Writes the file, or removes it when content is null; a failure to do so is no finding.
inline void putFile(const QString &path, const QByteArray &content)
{
    QFile::remove(path);
    if (content.isNull())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        std::abort();
}

// Empties the folder and makes it again.
inline QString freshFolder(const QString &name)
{
    QDir dir(workFolder() + QLatin1Char('/') + name);
    dir.removeRecursively();
    if (!QDir().mkpath(dir.path()))
        std::abort();
    return dir.path();
}

// Text readers need a GUI application (fonts) without a screen.
void startGuiApplication();

} // namespace Fuzz

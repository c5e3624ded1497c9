// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything below a folder, by path bytes relative to it: "dir",
// "link <target>" or "file <sha1 of its bytes>". Two listings are equal when
// the trees hold the same names, of the same types, with the same bytes.

#include <QByteArray>
#include <QCryptographicHash>
#include <QMap>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace TreeListing {

using Tree = QMap<QByteArray, QByteArray>;

inline QByteArray FileEntry(const QByteArray &bytes)
{
    return "file " + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

inline Tree Of(const QByteArray &root)
{
    namespace fs = std::filesystem;
    Tree tree;
    const fs::path base(root.toStdString());
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(base)) {
        const QByteArray rel = QByteArray::fromStdString(entry.path().lexically_relative(base).string());
        if (entry.is_symlink()) {
            tree[rel] = "link " + QByteArray::fromStdString(fs::read_symlink(entry.path()).string());
        } else if (entry.is_directory()) {
            tree[rel] = "dir";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            tree[rel] = FileEntry(QByteArray::fromStdString(bytes));
        }
    }
    return tree;
}

} // namespace TreeListing

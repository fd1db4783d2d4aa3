// A layer of ours over the engine's file layer (its default VFS), for what looks at the files the
// engine reads and writes (the fault layer of the tests, the guard of journals): each file is the
// engine's real file inside ours, and every call is passed to it but those the layer takes itself.
//
//   int myRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { ... file_layer::real(f) ... }
//   const sqlite3_io_methods kMethods = file_layer::methods(myRead, file_layer::passWrite, file_layer::passTruncate);
//   int myOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags, int* outFlags) {
//       return file_layer::openReal(vfs, name, out, flags, outFlags, &kMethods);
//   }
//   file_layer::install(vfs, "merovin-mine", myOpen, file_layer::passDelete);  // the default from now on
#pragma once

#include <sqlite3.h>

#include <string>

namespace dao::file_layer {

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the file of the layer below
    std::string* path;
    bool watched;        // the layer's own mark
    bool mainDb;         // a database (not a journal): the bottom layer counts its folder's use
    // The bottom layer's: the file it reached (an O_PATH descriptor the engine's own open went
    // through, kept while the file is open), and a folder to flush once (a journal it made there).
    int reached;
    int folderToSync;
    std::string* belowName;  // the name the layer below was given (it keeps a pointer to it)
};

inline File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
inline sqlite3_file* real(sqlite3_file* f) { return file(f)->real; }
// The layer below a layer's VFS.
inline sqlite3_vfs* below(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int passRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o);
int passWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o);
int passTruncate(sqlite3_file* f, sqlite3_int64 to);
int passDelete(sqlite3_vfs* vfs, const char* name, int sync);
int closeFile(sqlite3_file* f);

// Every method passed through but these three.
sqlite3_io_methods methods(int (*read)(sqlite3_file*, void*, int, sqlite3_int64),
                           int (*write)(sqlite3_file*, const void*, int, sqlite3_int64),
                           int (*truncate)(sqlite3_file*, sqlite3_int64));
// Opens the real file below and makes `out` the layer's file of it, with `methods`.
int openReal(sqlite3_vfs* vfs, const char* name, sqlite3_file* out, int flags, int* outFlags,
             const sqlite3_io_methods* methods);
// Puts `vfs` over the present default, as the default from now on.
// `fullPathname`, `access`: the layer's own ways to make a name whole and to tell whether a file is
// there (nullptr: the layer below's).
void install(sqlite3_vfs& vfs, const char* name,
             int (*open)(sqlite3_vfs*, const char*, sqlite3_file*, int, int*),
             int (*remove)(sqlite3_vfs*, const char*, int),
             int (*fullPathname)(sqlite3_vfs*, const char*, int, char*) = nullptr,
             int (*access)(sqlite3_vfs*, const char*, int, int*) = nullptr);

}  // namespace dao::file_layer

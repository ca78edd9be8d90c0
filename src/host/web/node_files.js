// The node build works on the machine's files (NODERAWFS), where two
// calls of emscripten 3.1.6 go wrong; these take their place there.
mergeInto(LibraryManager.library, {
  // A descriptor is duplicated by opening its file again with the flags it
  // was opened with, which there still hold O_EXCL: duplicating a file just
  // created fails with EEXIST. The flags that only mean something when a
  // file is created are left out.
  __syscall_dup: function(fd) {
    try {
      var old = SYSCALLS.getStreamFromFD(fd);
      var once = {{{ cDefine('O_CREAT') }}} | {{{ cDefine('O_EXCL') }}} | {{{ cDefine('O_TRUNC') }}};
      return FS.open(old.path, old.flags & ~once, 0).fd;
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return -e.errno;
    }
  },
  // fsync looks for the file's mount, which these files have none of.
  fd_sync: function(fd) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (stream.nfd !== undefined) fs.fsyncSync(stream.nfd);
      return 0;
    } catch (e) {
      if (e.code && ERRNO_CODES[e.code]) return ERRNO_CODES[e.code];
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },
});

# Reads ThreadSanitizer report logs and prints the reports that concern this project's code,
# counting them in the exit status (1 when there is any, else 0).
#
# Debian's Qt is not built with ThreadSanitizer: its locks, atomics and wait conditions are
# invisible to it, so hand-offs between Qt's own threads look like races. Suppressions cannot
# tell those apart from ours: a suppression matches any frame of a report, so naming Qt's
# libraries would also hide every race of ours in code that Qt runs (thread-pool tasks, slots,
# timers). Here a report is ours when one of its accesses (or lock acquisitions, or a leaked
# thread's creation) happens in our code: in its stack, the innermost frame outside the
# sanitizer's runtime and the C and C++ runtime libraries lies in the test program itself.
# Reports whose every access happens inside Qt (or the libraries it calls) are Qt's alone.
#
# Set `program` to the test program's file name.

function module_of(frame,    m) {
  # A frame ends in "(module+0xoffset)".
  if (match(frame, /\(([^()+ ]+)\+0x[0-9a-f]+\)$/)) {
    m = substr(frame, RSTART + 1, RLENGTH - 2)
    sub(/\+0x[0-9a-f]+$/, "", m)
    return m
  }
  return ""
}

function is_runtime(module) {
  return module ~ /^(libtsan|libc|libstdc\+\+|libgcc_s|libm|libpthread|ld-linux)/ || module == ""
}

function start_report() {
  report = ""
  ours = 0
  in_access = 0
  decided = 0
}

function end_report() {
  if (report != "" && ours) {
    printf "%s\n", report
    found++
  }
  report = ""
}

BEGIN { found = 0; report = "" }

/^WARNING: ThreadSanitizer:/ {
  end_report()
  start_report()
  report = $0
  thread_leak = $0 ~ /thread leak/
  next
}

report == "" { next }

{ report = report "\n" $0 }

/^SUMMARY: ThreadSanitizer:/ { end_report(); next }

# The stacks of accesses, of lock acquisitions and of leaked threads' creation.
/^  (Previous |)(atomic |)([Rr]ead|[Ww]rite|Atomic [rw])/ || /^  Mutex M[0-9]+ acquired here/ ||
    (thread_leak && /^  Thread T[0-9]+ .*created by .* at:$/) {
  in_access = 1; decided = 0; next
}

# Other stacks (where a block was allocated, a mutex created, a thread started) do not count.
/^  [A-Z]/ { in_access = 0; next }

in_access && !decided && /^    #[0-9]+ / {
  module = module_of($0)
  if (is_runtime(module)) next
  decided = 1
  if (module == program) ours = 1
}

END { end_report(); exit found > 0 ? 1 : 0 }

file(REMOVE_RECURSE
  "libpf_core.a"
)

# CMake generated Testfile for 
# Source directory: /work/main
# Build directory: /work/main/build
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("platform")
subdirs("app")
subdirs("data")
subdirs("game")
subdirs("scenes")
subdirs("ui")
subdirs("i18n")
subdirs("audio")
subdirs("host")
subdirs("desktop")
subdirs("tools")
subdirs("tests")
subdirs("bench")

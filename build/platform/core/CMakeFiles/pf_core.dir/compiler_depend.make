# Empty compiler generated dependencies file for pf_core.
# This may be replaced when dependencies are built.

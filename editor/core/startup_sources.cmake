# Start-up of the editor without windows: feature switches, fonts, colours,
# system facts, global initialisation, the command-line path, what the
# window hooks and the informational windows compute.
list(APPEND CORE_MODEL_SOURCES
  startup_state.h
  startup.cpp startup.h
  subclass_logic.cpp subclass_logic.h
  infowindows_logic.cpp infowindows_logic.h
)

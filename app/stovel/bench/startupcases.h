// The case of startup_bench: start-up of a program until its main window is
// shown. Each iteration starts the program, which leaves once its main
// window has been shown (KELVO_EXIT_WHEN_SHOWN), and counts a start only
// when the program said so: status 0 and "shown: " with the window's title
// on its standard output. The program runs on the platform plugin of
// QT_QPA_PLATFORM (offscreen when unset; xcb under a real or virtual X
// server), with a settings folder of its own that a first, untimed start
// fills. The run answers why the case fails (empty: every start showed the
// program's main window); the benchmark fails the case with that answer.
#pragma once

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <string>

namespace startupbench {

// The program's output says that it showed a main window with a title.
inline bool SaysShown(const QByteArray& output) {
  for (const QByteArray& line : output.split('\n'))
    if (line.startsWith("shown: ") && line.size() > 7) return true;
  return false;
}

// Starts the program and waits for it; true when it showed its main window.
inline bool StartToShown(const QString& program, const QProcessEnvironment& env) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.setProgram(program);
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start();
  return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
         SaysShown(process.readAllStandardOutput());
}

inline std::string RunToShown(benchmark::State& state, const QString& program) {
  const std::string notShown = "the program did not show its main window";
  QTemporaryDir config;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("KELVO_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
  if (!config.isValid() || !StartToShown(program, env)) return notShown;
  int64_t shown = 0;
  for (auto _ : state) {
    if (!StartToShown(program, env)) return notShown;
    ++shown;
  }
  state.counters["shown"] = static_cast<double>(shown);
  return shown == state.iterations() ? std::string() : notShown;
}

}  // namespace startupbench

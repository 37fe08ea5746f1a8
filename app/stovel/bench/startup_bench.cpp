// Start-up of the editor beside an empty Qt main window: each iteration
// starts the program, which leaves once its main window has been shown
// (KELVO_EXIT_WHEN_SHOWN), and counts a start only when the program said
// the window was visible. Both run on the platform plugin of
// QT_QPA_PLATFORM (offscreen when unset; xcb under a real or virtual X
// server), with a settings folder of their own that the first, untimed
// start fills.
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

// Starts the program and waits for it; true when it showed its main window.
bool StartToShown(const QString& program, const QProcessEnvironment& env) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.setProgram(program);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start();
  return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void RunToShown(benchmark::State& state, const QString& program) {
  QTemporaryDir config;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("KELVO_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
  if (!config.isValid() || !StartToShown(program, env)) {
    state.SkipWithError("the program did not show its main window");
    return;
  }
  int64_t shown = 0;
  for (auto _ : state) {
    if (!StartToShown(program, env)) {
      state.SkipWithError("the program did not show its main window");
      return;
    }
    ++shown;
  }
  state.counters["shown"] = static_cast<double>(shown);
}

void BM_MinimalWindowToShown(benchmark::State& state) {
  RunToShown(state, QStringLiteral(KELVO_MINIMAL_WINDOW_PROGRAM));
}
BENCHMARK(BM_MinimalWindowToShown)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditorToShown(benchmark::State& state) { RunToShown(state, QStringLiteral(KELVO_STOVEL_PROGRAM)); }
BENCHMARK(BM_EditorToShown)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

#pragma once
// One running program per user and display. The first start listens on a local socket named
// after the user and the display; a later start finds it there, asks it to bring its window
// forward and ends, before it opens a window or the sound device.

#include <QObject>
#include <QString>

namespace mekanor::platform {

// The local socket of this user's program on this display: "mekanor-UID-DISPLAY" in the user's
// private runtime folder ($XDG_RUNTIME_DIR), or in the temporary folder when there is none.
QString instanceSocketName();

class SingleInstance : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(QString socketName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when a running program took this start over: this process should end. Otherwise
    // this object listens from now on, and each later start emits activationRequested(). A
    // socket left behind by a program that crashed is removed and taken over; when no socket
    // can be had at all the program still starts, only without this service.
    bool handOverToRunningProgram();

  signals:
    void activationRequested();

  private:
    enum class ListenResult { Listening, NameTaken, Failed };

    bool tellRunningProgram() const;
    ListenResult listen();
    void takeCallers();

    QString socketName_;
    int listening_ = -1;  // the listening socket's descriptor, -1 while not listening
};

}  // namespace mekanor::platform

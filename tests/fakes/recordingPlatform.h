#pragma once

#include "imagePicker.h"
#include "linkOpener.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace TestSupport {

// A link opener that records every address it is given instead of opening it. Installed while
// it lives.
class RecordingLinkOpener final : public LinkOpener
{
public:
    RecordingLinkOpener() { LinkOpener::install(this); }
    ~RecordingLinkOpener() override { LinkOpener::install(nullptr); }

    QList<QUrl> opened;
    bool answer = true; // what the opener reports

    QCoro::Task<bool> openUrl(QUrl url) override
    {
        opened << url;
        co_return answer;
    }
};

// An image picker that answers from a script: the next path, or nothing (a cancelled pick)
// when the script is empty. Installed while it lives.
class ScriptedImagePicker final : public ImagePicker
{
public:
    ScriptedImagePicker() { ImagePicker::install(this); }
    ~ScriptedImagePicker() override { ImagePicker::install(nullptr); }

    QList<std::optional<QString>> answers;
    QList<ImageSource> asked;

    QCoro::Task<std::optional<QString>> pickImage(ImageSource source) override
    {
        asked << source;
        co_return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
};

} // namespace TestSupport

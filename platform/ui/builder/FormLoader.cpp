#include "platform/ui/builder/FormLoader.h"

#include <QFile>
#include <QFileInfo>
#include <string_view>

#include "platform/ui/builder/ClassRegistry.h"
#include "platform/ui/builder/FormBuilder.h"
#include "platform/ui/form/TForm.h"
#include "platform/ui/layout/LayoutParser.h"

void loadForm(TForm& form, const QString& layoutFile, const QString& pictureFolder,
              const std::function<void(TForm&)>& afterRead) {
    const std::string fileName = QFileInfo(layoutFile).fileName().toStdString();
    QFile file(layoutFile);
    if (!file.open(QIODevice::ReadOnly)) throw EReadError(fileName + ": cannot be opened");
    const QByteArray text = file.readAll();
    const layout::ParseResult parsed =
        layout::parse(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    if (parsed.error) {
        throw EReadError(fileName + ":" + std::to_string(parsed.error->line) + ": " +
                         parsed.error->message);
    }
    builder::FormBuilder builder(form, builder::ClassRegistry::global(), fileName,
                                 builder::LoadContext{pictureFolder});
    builder.build(*parsed.root, afterRead);
}

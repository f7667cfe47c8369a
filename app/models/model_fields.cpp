/*
 * Turns a record's field list into an object, compact text or spaced one-line text. Both text
 * forms keep the list's order and share one value encoder.
 */
#include "app/models/model_fields.h"

#include "app/models/model_json.h"

namespace modelfields {

QJsonObject toObject(const ModelFields &fields)
{
    QJsonObject object;
    // An undefined value leaves its key out of the object, whereas the text forms write null for
    // it.
    for (const auto &[key, value] : fields)
        object.insert(key, value);
    return object;
}

QString toOrderedJson(const ModelFields &fields)
{
    OrderedJsonWriter writer;
    for (const auto &[key, value] : fields)
        writer.add(key, value);
    return writer.toText();
}

QString toOneLineText(const ModelFields &fields)
{
    QByteArray out = "{";
    bool first = true;
    for (const auto &[key, value] : fields) {
        if (!first)
            out.append(", ");
        first = false;
        out.append(OrderedJsonWriter::encodeValue(QJsonValue(key)));
        out.append(": ");
        out.append(OrderedJsonWriter::encodeValue(value));
    }
    out.append('}');
    return QString::fromUtf8(out);
}

} // namespace modelfields

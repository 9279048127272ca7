#pragma once

// A statement through the Firebird client interface alone, for the benches' floors: prepared
// once, every parameter passed as text (the server converts it to the column's type, as it
// would a literal), rows fetched into one message buffer and not decoded.

#include "platform/data/Connection.h"
#include "platform/data/Firebird.h"
#include "platform/data/Transaction.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstring>
#include <vector>

namespace quarvo::bench {

class RawStatement {
public:
    RawStatement(data::Connection& con, data::Transaction& t, const QString& sql) : t_(t)
    {
        const QByteArray text = sql.toLatin1();
        statement_ = con.attachment()->prepare(&st_, t.handle(), 0, text.constData(), 3,
                                               Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        st_.check();
        Firebird::IMessageMetadata* given = statement_->getInputMetadata(&st_);
        st_.check();
        const unsigned n = given->getCount(&st_);
        Firebird::IMetadataBuilder* builder = given->getBuilder(&st_);
        st_.check();
        for (unsigned i = 0; i < n; ++i) {
            builder->setType(&st_, i, SQL_VARYING + 1);
            builder->setLength(&st_, i, kTextLength);
            builder->setCharSet(&st_, i, 0);
        }
        input_ = builder->getMetadata(&st_);
        st_.check();
        builder->release();
        given->release();
        inputBuffer_.resize(input_->getMessageLength(&st_));
        for (unsigned i = 0; i < n; ++i)
            places_.push_back({input_->getOffset(&st_, i), input_->getNullOffset(&st_, i)});
        output_ = statement_->getOutputMetadata(&st_);
        st_.check();
        outputBuffer_.resize(output_->getMessageLength(&st_));
    }
    ~RawStatement()
    {
        output_->release();
        input_->release();
        statement_->free(&st_);
    }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    // Runs the statement with these values (a null QString binds null); a select's rows are
    // fetched to the end, at most `maxRows` of them when above 0. Returns the rows fetched.
    long long run(const QStringList& values, long long maxRows = 0)
    {
        bind(values);
        if (output_->getCount(&st_) == 0) {
            statement_->execute(&st_, t_.handle(), input_, inputBuffer_.data(), nullptr, nullptr);
            st_.check();
            return 0;
        }
        Firebird::IResultSet* rows =
            statement_->openCursor(&st_, t_.handle(), input_, inputBuffer_.data(), output_, 0);
        st_.check();
        long long count = 0;
        while ((maxRows <= 0 || count < maxRows) &&
               rows->fetchNext(&st_, outputBuffer_.data()) == Firebird::IStatus::RESULT_OK)
            ++count;
        st_.check();
        rows->close(&st_);
        st_.check();
        return count;
    }

private:
    static constexpr unsigned kTextLength = 250;

    void bind(const QStringList& values)
    {
        for (size_t i = 0; i < places_.size(); ++i) {
            char* at = inputBuffer_.data() + places_[i].offset;
            short* null = reinterpret_cast<short*>(inputBuffer_.data() + places_[i].nullOffset);
            const QString value = int(i) < values.size() ? values[int(i)] : QString();
            *null = value.isNull() ? -1 : 0;
            const QByteArray bytes = value.toLatin1().left(kTextLength);
            const unsigned short length = static_cast<unsigned short>(bytes.size());
            std::memcpy(at, &length, sizeof length);
            std::memcpy(at + sizeof length, bytes.constData(), bytes.size());
        }
    }

    struct Place {
        unsigned offset;
        unsigned nullOffset;
    };
    data::Transaction& t_;
    data::Status st_;
    Firebird::IStatement* statement_ = nullptr;
    Firebird::IMessageMetadata* input_ = nullptr;
    Firebird::IMessageMetadata* output_ = nullptr;
    std::vector<char> inputBuffer_, outputBuffer_;
    std::vector<Place> places_;
};

}  // namespace quarvo::bench

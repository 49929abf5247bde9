#pragma once

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Query.h"

#include <QList>
#include <QObject>

// Every named dataset of the data module. An ADODS_ dataset has a fixed statement; an ADOQ_
// one has parameters set before each open.
#define LANXI_DM_DATASETS(X) \
    X(ADODS_gzqx)            \
    X(ADOQ_findsamery)       \
    X(ADODS_gzry)            \
    X(ADOQ_czqx)             \
    X(ADOQ_findgzqx)         \
    X(ADODS_fjlx)            \
    X(ADODS_spfj)            \
    X(ADODS_listspfj)        \
    X(ADODS_listsp)          \
    X(ADOQ_fjlxxx)           \
    X(ADODS_qtjf)            \
    X(ADODS_zdjf)            \
    X(ADOQ_xfxm)             \
    X(ADOQ_gkxf)             \
    X(ADOQ_xfmx)             \
    X(ADOQ_zdhxf)            \
    X(ADODS_listgkxf)        \
    X(ADODS_xzxf)            \
    X(ADODS_xmqd)            \
    X(ADODS_spxx)            \
    X(ADOQ_xmbmxx)           \
    X(ADOQ_xmlbxx)           \
    X(ADODS_xfyhsp)          \
    X(ADODS_dhspqd)          \
    X(ADODS_kcsptj)          \
    X(ADODS_splb)            \
    X(ADODS_listsplb)        \
    X(ADODS_spjth)           \
    X(ADODS_hysz)            \
    X(ADODS_hydj)            \
    X(ADOQ_hydjxx)           \
    X(ADODS_hyxx)            \
    X(ADOQ_hybhxx)           \
    X(ADODS_hycz)            \
    X(ADODS_hyzz)            \
    X(ADODS_hyxf)            \
    X(ADOQ_grxfmx)           \
    X(ADODS_tmpdhsp)         \
    X(ADODS_dhspjl)          \
    X(ADODS_srtx)            \
    X(ADODS_jszt)            \
    X(ADODS_bc)              \
    X(ADODS_jslx)            \
    X(ADODS_js)              \
    X(ADODS_jsgl)            \
    X(ADODS_listjs)          \
    X(ADOQ_xzfws)            \
    X(ADODS_jspb)            \
    X(ADODS_tmptcsz)         \
    X(ADODS_xfsz)            \
    X(ADODS_yhfa)            \
    X(ADOQ_yhmx)             \
    X(ADOQ_yhfa)             \
    X(ADODS_tmpyhmx)         \
    X(ADODS_tmpjzd)          \
    X(ADOQ_jzbj)             \
    X(ADODS_gzd)             \
    X(ADOQ_jzqdcx)           \
    X(ADOQ_gzxf)             \
    X(ADODS_jzd)             \
    X(ADODS_jzdcx)           \
    X(ADODS_zdxf)            \
    X(ADODS_ldxf)            \
    X(ADODS_djq)             \
    X(ADODS_hbq1)            \
    X(ADODS_hbq2)            \
    X(ADODS_ydbj)            \
    X(ADODS_listydbj)        \
    X(ADODS_jstx)            \
    X(ADODS_listkftx)        \
    X(ADODS_listjstx)        \
    X(ADODS_ygtchz)          \
    X(ADOQ_ygtchz)           \
    X(ADOQ_ygtcmx)           \
    X(ADODS_ygtcmx)          \
    X(ADOQ_spxfmx)           \
    X(ADOQ_jzqdmx)           \
    X(ADODS_spxfhz)          \
    X(ADOQ_spxfhzxx)         \
    X(ADODS_ryybb)           \
    X(ADODS_yyybb)           \
    X(ADOQ_yyybbxx)          \
    X(ADODS_jbxx)            \
    X(ADOQ_jzdjexx)

namespace lanxi {

// The data module: the one connection, the scratch query and dataset every window reuses,
// and the named datasets with their fixed statements. Created once, alive until exit.
class TkavoDMForm : public QObject {
    Q_OBJECT
public:
    explicit TkavoDMForm(Connection& connection, QObject* parent = nullptr);

    Connection& mainADOC;

    // The scratch query: a new statement on every use, so nothing is left from another
    // caller (and nothing is kept across a modal window).
    Query ADOQ_change(const QString& sql) { return Query(mainADOC, sql); }
    // The scratch dataset: callers set a select and open it.
    Dataset ADODS_list;

#define LANXI_DM_DECLARE(name) Dataset name;
    LANXI_DM_DATASETS(LANXI_DM_DECLARE)
#undef LANXI_DM_DECLARE

    Dataset* dataset(const QString& name);
    QList<Dataset*> namedDatasets();
    // The member histories (settlements, transfers, recharges, exchanges) read one time range,
    // the parameters :begintime and :endtime (end excluded); by default their whole history.
    QList<Dataset*> memberHistories();
    static void setWholeHistory(Dataset& ds);
    // Closes every dataset (before a restore or compaction replaces the file).
    void closeAll();

private:
    struct Definition {
        Dataset* dataset;
        const char* sql;
        const char* baseTable;
    };
    QList<Dataset*> m_named;
};

}  // namespace lanxi

#pragma once

#include "scalarS.h"

// The diagnostic tail that several process status groups end with: the
// process's MPA status, three error words and sixteen data values. Its items
// lie flat in the group's data, in this order.
struct CTask_diagnostics {
    explicit CTask_diagnostics(CComposite_item* data) : _data(data) {}

private:
    CComposite_item* _data; // first: the items below take it as their parent

public:
    TScalar<long> MPA_status{_data, "MPA status"};
    TScalar<unsigned long> Error_1{_data, "Error 1"};
    TScalar<unsigned long> Error_2{_data, "Error 2"};
    TScalar<unsigned long> Error_3{_data, "Error 3"};
    TScalar<double> Data_1{_data, "Data 1"};
    TScalar<double> Data_2{_data, "Data 2"};
    TScalar<double> Data_3{_data, "Data 3"};
    TScalar<double> Data_4{_data, "Data 4"};
    TScalar<double> Data_5{_data, "Data 5"};
    TScalar<double> Data_6{_data, "Data 6"};
    TScalar<double> Data_7{_data, "Data 7"};
    TScalar<double> Data_8{_data, "Data 8"};
    TScalar<double> Data_9{_data, "Data 9"};
    TScalar<double> Data_10{_data, "Data 10"};
    TScalar<double> Data_11{_data, "Data 11"};
    TScalar<double> Data_12{_data, "Data 12"};
    TScalar<double> Data_13{_data, "Data 13"};
    TScalar<double> Data_14{_data, "Data 14"};
    TScalar<double> Data_15{_data, "Data 15"};
    TScalar<double> Data_16{_data, "Data 16"};
};

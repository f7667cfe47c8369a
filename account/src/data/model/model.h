#pragma once

// Every model, enumeration and table of the account package's data layer.
#include "account/src/data/model/model_certi_email_query.h"
#include "account/src/data/model/model_enums.h"
#include "account/src/data/model/model_exist_di_response.h"
#include "account/src/data/model/model_find_pwd_by_email_query.h"
#include "account/src/data/model/model_info_check_query.h"
#include "account/src/data/model/model_ip_check_query.h"
#include "account/src/data/model/model_ip_check_response.h"
#include "account/src/data/model/model_kmc_result.h"
#include "account/src/data/model/model_login_query_full.h"
#include "account/src/data/model/model_modify_query.h"
#include "account/src/data/model/model_region_map.h"
#include "account/src/data/model/model_reset_pwd_query.h"
#include "account/src/data/model/model_user_response.h"
